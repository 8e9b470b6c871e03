// A check that the Windows Installer package runs before it changes
// anything, when it installs and when it removes: while the program runs
// from the folder, Windows would replace or remove every file but the
// running ones, and leave half a program. So it stops, says why, and the
// package changes nothing.
#include <windows.h>
#include <msi.h>
#include <msiquery.h>

#include <string>

namespace {

std::wstring property(MSIHANDLE install, const wchar_t *name)
{
    wchar_t empty[1] = L"";
    DWORD size = 0;
    if (MsiGetPropertyW(install, name, empty, &size) != ERROR_MORE_DATA)
        return {};
    std::wstring value(size + 1, L'\0');
    size = static_cast<DWORD>(value.size());
    if (MsiGetPropertyW(install, name, value.data(), &size) != ERROR_SUCCESS)
        return {};
    value.resize(size);
    return value;
}

// Windows lets no one write to a program file while it runs.
bool running(const std::wstring &program)
{
    HANDLE file = CreateFileW(program.c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

} // namespace

extern "C" __declspec(dllexport) UINT __stdcall CheckNotRunning(MSIHANDLE install)
{
    std::wstring folder = property(install, L"INSTALLDIR");
    if (folder.empty())
        return ERROR_SUCCESS;
    if (folder.back() != L'\\')
        folder += L'\\';
    if (!running(folder + L"kotonami.exe"))
        return ERROR_SUCCESS;

    const std::wstring message = L"コトナミゲームが " + folder
        + L" から起動しています。終了してから、もう一度お試しください。\r\n"
          L"Kotonami is running from "
        + folder + L". Close it, then try again.";
    MSIHANDLE record = MsiCreateRecord(1);
    MsiRecordSetStringW(record, 0, message.c_str());
    MsiProcessMessage(install, static_cast<INSTALLMESSAGE>(INSTALLMESSAGE_ERROR | MB_OK | MB_ICONERROR),
                      record);
    MsiCloseHandle(record);
    return ERROR_INSTALL_FAILURE;
}
