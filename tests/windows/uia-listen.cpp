// A UI Automation client, as a Windows screen reader is one: it waits for
// the window titled Form1, asks for its element (which is when Qt learns
// that a screen reader listens), registers for the notification events
// under it, and prints what it gets for SECONDS seconds, a line each:
//     AddNotificationEventHandler: HRESULT
//     notification KIND PROCESSING: TEXT   (TEXT's lines joined by " | ")
//     uia-listen SECONDS
#include <windows.h>
#include <ole2.h>
#include <uiautomation.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string utf8(const wchar_t *text)
{
    if (!text || !*text)
        return {};
    std::string out(WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), int(out.size()), nullptr, nullptr);
    out.pop_back(); // its terminating null
    for (std::size_t at = 0; (at = out.find('\n', at)) != std::string::npos; at += 3)
        out.replace(at, 1, " | ");
    return out;
}

class Handler : public IUIAutomationNotificationEventHandler
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **out) override
    {
        if (riid == IID_IUnknown || riid == IID_IUIAutomationNotificationEventHandler) {
            *out = static_cast<IUIAutomationNotificationEventHandler *>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_refs); }
    ULONG STDMETHODCALLTYPE Release() override { return InterlockedDecrement(&m_refs); }

    HRESULT STDMETHODCALLTYPE HandleNotificationEvent(IUIAutomationElement *, NotificationKind kind,
                                                      NotificationProcessing processing,
                                                      BSTR text, BSTR) override
    {
        std::printf("notification %d %d: %s\n", int(kind), int(processing), utf8(text).c_str());
        std::fflush(stdout);
        return S_OK;
    }

private:
    LONG m_refs = 1;
};

} // namespace

int main(int argc, char **argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    HWND window = nullptr;
    for (int tries = 0; tries < 300 && !window; ++tries) {
        window = FindWindowW(nullptr, L"Form1");
        if (!window)
            Sleep(100);
    }
    if (!window) {
        std::printf("no window titled Form1\n");
        return 1;
    }
    IUIAutomation5 *automation = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_CUIAutomation8, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IUIAutomation5, reinterpret_cast<void **>(&automation));
    if (FAILED(hr)) {
        std::printf("CoCreateInstance(CUIAutomation8): 0x%08lx\n", hr);
        return 1;
    }
    IUIAutomationElement *element = nullptr;
    hr = automation->ElementFromHandle(window, &element);
    if (FAILED(hr)) {
        std::printf("ElementFromHandle: 0x%08lx\n", hr);
        return 1;
    }
    Handler handler;
    hr = automation->AddNotificationEventHandler(element, TreeScope_Subtree, nullptr, &handler);
    std::printf("AddNotificationEventHandler: 0x%08lx\n", hr);
    std::fflush(stdout);
    Sleep(DWORD(seconds) * 1000);
    if (SUCCEEDED(hr))
        automation->RemoveNotificationEventHandler(element, &handler);
    return 0;
}
