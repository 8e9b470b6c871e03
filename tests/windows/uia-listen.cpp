// A UI Automation client, as a Windows screen reader is one: it waits for
// the window titled Form1, asks for its element (which is when Qt learns
// that a screen reader listens), registers for the notification events
// under it, and prints what it gets for SECONDS seconds, a line each:
//     AddNotificationEventHandler: HRESULT
//     notification KIND PROCESSING: TEXT   (TEXT's lines joined by " | ")
//     uia-listen SECONDS
// With "points", it asks instead, as a reader exploring by touch or with
// the pointer does, for the element at the centre of each text element of
// the window (the part of it its parent shows), and prints a line each:
//     NAME<tab>FOUND'S CONTROL TYPE<tab>FOUND'S NAME<tab>FOUND'S TEXT
// the text being what its text pattern gives for review, "-" where it has
// none; or "ElementFromPoint: HRESULT" where the point finds nothing.
//     uia-listen points
#include <windows.h>
#include <ole2.h>
#include <uiautomation.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

std::string nameOf(IUIAutomationElement *element)
{
    BSTR name = nullptr;
    element->get_CurrentName(&name);
    std::string out = utf8(name);
    SysFreeString(name);
    return out;
}

// What the element offers for review: its text pattern's whole text.
std::string reviewed(IUIAutomationElement *element)
{
    IUIAutomationTextPattern *pattern = nullptr;
    if (FAILED(element->GetCurrentPatternAs(UIA_TextPatternId, IID_IUIAutomationTextPattern,
                                            reinterpret_cast<void **>(&pattern)))
        || !pattern)
        return "-";
    std::string out;
    IUIAutomationTextRange *range = nullptr;
    if (SUCCEEDED(pattern->get_DocumentRange(&range)) && range) {
        BSTR text = nullptr;
        range->GetText(-1, &text);
        out = utf8(text);
        SysFreeString(text);
        range->Release();
    }
    pattern->Release();
    return out;
}

// Every text element below ELEMENT, walking the raw tree as a client
// without FindAll does.
void collectTexts(IUIAutomationTreeWalker *walker, IUIAutomationElement *element,
                  std::vector<IUIAutomationElement *> &texts, int depth = 0)
{
    IUIAutomationElement *child = nullptr;
    if (depth > 12 || FAILED(walker->GetFirstChildElement(element, &child)))
        return;
    while (child) {
        CONTROLTYPEID kind = 0;
        child->get_CurrentControlType(&kind);
        collectTexts(walker, child, texts, depth + 1);
        IUIAutomationElement *next = nullptr;
        walker->GetNextSiblingElement(child, &next);
        if (kind == UIA_TextControlTypeId)
            texts.push_back(child);
        else
            child->Release();
        child = next;
    }
}

int points(IUIAutomation *automation, IUIAutomationElement *window)
{
    IUIAutomationTreeWalker *walker = nullptr;
    if (FAILED(automation->get_RawViewWalker(&walker)) || !walker) {
        std::printf("RawViewWalker: none\n");
        return 1;
    }
    std::vector<IUIAutomationElement *> texts;
    collectTexts(walker, window, texts);
    if (texts.empty())
        std::printf("no text elements\n");
    for (IUIAutomationElement *text : texts) {
        RECT box{};
        text->get_CurrentBoundingRectangle(&box);
        IUIAutomationElement *parent = nullptr;
        if (SUCCEEDED(walker->GetParentElement(text, &parent)) && parent) {
            RECT shown{};
            parent->get_CurrentBoundingRectangle(&shown);
            if (shown.right > shown.left) {
                box.left = box.left > shown.left ? box.left : shown.left;
                box.right = box.right < shown.right ? box.right : shown.right;
            }
            parent->Release();
        }
        const POINT centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
        IUIAutomationElement *found = nullptr;
        const HRESULT hr = automation->ElementFromPoint(centre, &found);
        if (FAILED(hr) || !found) {
            std::printf("%s\tElementFromPoint: 0x%08lx\n", nameOf(text).c_str(), hr);
        } else {
            CONTROLTYPEID kind = 0;
            found->get_CurrentControlType(&kind);
            std::printf("%s\t%d\t%s\t%s\n", nameOf(text).c_str(), int(kind), nameOf(found).c_str(),
                        reviewed(found).c_str());
            found->Release();
        }
        text->Release();
    }
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const bool pointing = argc > 1 && std::string(argv[1]) == "points";
    const int seconds = argc > 1 && !pointing ? std::atoi(argv[1]) : 10;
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
    if (pointing)
        return points(automation, element);
    Handler handler;
    hr = automation->AddNotificationEventHandler(element, TreeScope_Subtree, nullptr, &handler);
    std::printf("AddNotificationEventHandler: 0x%08lx\n", hr);
    std::fflush(stdout);
    Sleep(DWORD(seconds) * 1000);
    if (SUCCEEDED(hr))
        automation->RemoveNotificationEventHandler(element, &handler);
    return 0;
}
