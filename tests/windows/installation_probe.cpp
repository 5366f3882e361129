// SPDX-License-Identifier: MIT
// What the Wine tests of the installer and of the program's resources ask
// of Windows itself, from inside it; each prints lines of fields a tab
// apart, in UTF-8:
//   installation_probe version FILE    the version resource's strings, as
//                                      Explorer's Properties shows them;
//   installation_probe icons FILE      each icon group's name and sizes;
//   installation_probe manifest FILE   the application manifest;
//   installation_probe shortcut NAME   the Start menu shortcut NAME.lnk
//                                      (all users' or the user's): its
//                                      file, target and icon;
//   installation_probe products CODE   the installed products of the
//                                      upgrade code: code, name, version,
//                                      publisher and icon, as Settings'
//                                      Apps lists them;
//   installation_probe install PACKAGE FOLDER
//                                      installs the package into the
//                                      folder, silently, through Windows
//                                      Installer's own call (Wine 10's
//                                      msiexec refuses a command line
//                                      whose INSTALLDIR has spaces).
// <windows.h> first: the others need its types.
#include <windows.h>
// Then:
#include <fcntl.h>
#include <io.h>
#include <msi.h>
#include <shlobj.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "utf8.h"

namespace {

void line(std::initializer_list<std::wstring> fields) {
  std::string out;
  for (const std::wstring &field : fields) {
    if (!out.empty()) out += '\t';
    out += utf8(field);
  }
  std::printf("%s\n", out.c_str());
}

int version(const wchar_t *file) {
  DWORD ignored = 0;
  std::vector<char> data(GetFileVersionInfoSizeW(file, &ignored));
  if (data.empty() ||
      !GetFileVersionInfoW(file, 0, DWORD(data.size()), data.data()))
    return 1;
  VS_FIXEDFILEINFO *fixed = nullptr;
  UINT size = 0;
  if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void **>(&fixed),
                     &size))
    line({L"numbers",
          std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." +
              std::to_wstring(LOWORD(fixed->dwFileVersionMS)) + L"." +
              std::to_wstring(HIWORD(fixed->dwFileVersionLS)) + L"." +
              std::to_wstring(LOWORD(fixed->dwFileVersionLS))});
  for (const wchar_t *name :
       {L"ProductName", L"FileDescription", L"FileVersion", L"ProductVersion",
        L"LegalCopyright", L"CompanyName", L"OriginalFilename"}) {
    wchar_t *value = nullptr;
    const std::wstring path =
        std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (VerQueryValueW(data.data(), path.c_str(),
                       reinterpret_cast<void **>(&value), &size))
      line({name, value});
  }
  return 0;
}

// An icon group as it is stored: a header, then an entry for each size.
#pragma pack(push, 2)
struct GroupEntry {
  BYTE width, height, colors, reserved;
  WORD planes, bits;
  DWORD bytes;
  WORD id;
};
struct Group {
  WORD reserved, type, count;
  GroupEntry entries[1];
};
#pragma pack(pop)

BOOL CALLBACK printGroup(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR) {
  HRSRC found = FindResourceW(module, name, type);
  const auto *group =
      static_cast<const Group *>(LockResource(LoadResource(module, found)));
  std::wstring sizes;
  for (WORD i = 0; group != nullptr && i < group->count; ++i) {
    if (!sizes.empty()) sizes += L' ';
    const BYTE width = group->entries[i].width;  // 256 is written as 0
    sizes += std::to_wstring(width ? width : 256);
  }
  std::wstring shown = IS_INTRESOURCE(name) ? L"#" : L"";
  shown += IS_INTRESOURCE(name) ? std::to_wstring(ULONG_PTR(name)) : name;
  line({L"icon", shown, sizes});
  return TRUE;
}

// The file's resources; null, saying why, if Windows cannot load them.
HMODULE resources(const wchar_t *file) {
  HMODULE module = LoadLibraryExW(
      file, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr)
    std::fprintf(stderr, "LoadLibraryExW(%s): error %lu\n", utf8(file).c_str(),
                 GetLastError());
  return module;
}

int icons(const wchar_t *file) {
  HMODULE module = resources(file);
  if (module == nullptr) return 1;
  EnumResourceNamesW(module, MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */,
                     printGroup, 0);
  return 0;
}

int manifest(const wchar_t *file) {
  HMODULE module = resources(file);
  HRSRC found = module ? FindResourceW(module, MAKEINTRESOURCEW(1),
                                       MAKEINTRESOURCEW(24) /* RT_MANIFEST */)
                       : nullptr;
  if (found == nullptr) return 1;
  std::fwrite(LockResource(LoadResource(module, found)), 1,
              SizeofResource(module, found), stdout);
  return 0;
}

int shortcut(const wchar_t *name) {
  CoInitialize(nullptr);
  for (int folder : {CSIDL_COMMON_PROGRAMS, CSIDL_PROGRAMS}) {
    wchar_t programs[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, folder, nullptr, 0, programs)))
      continue;
    const std::wstring path = std::wstring(programs) + L"\\" + name + L".lnk";
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
    IShellLinkW *link = nullptr;
    IPersistFile *file = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IShellLinkW,
                                reinterpret_cast<void **>(&link))) ||
        FAILED(link->QueryInterface(IID_IPersistFile,
                                    reinterpret_cast<void **>(&file))) ||
        FAILED(file->Load(path.c_str(), STGM_READ)))
      return 1;
    // The target as the shell opens it, from the link's item list (Wine 8
    // writes its ANSI path alone, '?' for what its code page lacks, and
    // GetPath reads that).
    wchar_t target[MAX_PATH] = {}, icon[MAX_PATH] = {};
    int index = 0;
    PIDLIST_ABSOLUTE items = nullptr;
    if (SUCCEEDED(link->GetIDList(&items))) {
      SHGetPathFromIDListW(items, target);
      CoTaskMemFree(items);
    }
    link->GetIconLocation(icon, MAX_PATH, &index);
    line({L"file", path});
    line({L"target", target});
    line({L"icon", icon, std::to_wstring(index)});
    return 0;
  }
  return 0;
}

std::wstring uninstallValue(const std::wstring &product, const wchar_t *name) {
  const std::wstring key =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + product;
  wchar_t value[1024] = {};
  DWORD size = sizeof value;
  RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), name,
               RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, value, &size);
  return value;
}

int products(const wchar_t *upgradeCode) {
  wchar_t product[39] = {};
  for (DWORD i = 0;
       MsiEnumRelatedProductsW(upgradeCode, 0, i, product) == ERROR_SUCCESS;
       ++i) {
    wchar_t icon[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    MsiGetProductInfoW(product, INSTALLPROPERTY_PRODUCTICON, icon, &size);
    line({product, uninstallValue(product, L"DisplayName"),
          uninstallValue(product, L"DisplayVersion"),
          uninstallValue(product, L"Publisher"), icon});
  }
  return 0;
}

int install(const wchar_t *package, const wchar_t *folder) {
  MsiSetInternalUI(INSTALLUILEVEL_NONE, nullptr);
  const std::wstring properties =
      std::wstring(L"INSTALLDIR=\"") + folder + L"\"";
  const UINT result = MsiInstallProductW(package, properties.c_str());
  std::printf("%u\n", result);
  return result == ERROR_SUCCESS ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t *argv[]) {
  _setmode(_fileno(stdout), _O_BINARY);  // lines end in \n alone
  const std::wstring command = argc >= 2 ? argv[1] : L"";
  if (argc == 3 && command == L"version") return version(argv[2]);
  if (argc == 3 && command == L"icons") return icons(argv[2]);
  if (argc == 3 && command == L"manifest") return manifest(argv[2]);
  if (argc == 3 && command == L"shortcut") return shortcut(argv[2]);
  if (argc == 3 && command == L"products") return products(argv[2]);
  if (argc == 4 && command == L"install") return install(argv[2], argv[3]);
  std::fprintf(stderr,
               "usage: installation_probe version|icons|manifest FILE, "
               "shortcut NAME, products UPGRADE_CODE, "
               "install PACKAGE FOLDER\n");
  return 2;
}
