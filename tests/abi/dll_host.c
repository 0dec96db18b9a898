/* A Windows host for hydrix.dll, run under Wine, built for both DLLs: loads
   the DLL with LoadLibrary like any host program would and
     dll_host exports   checks the export directory, the ways of resolving
                        each procedure, the imports and the version resource;
     dll_host table     prints the call table (see api.h), resolving every
                        procedure as a host of that DLL does and calling it;
     dll_host ext       (64-bit) prints the call table of hydrix_ext.h (see
                        ext_table.h);
     dll_host reference reads reference rows from stdin, one per line:
                        procedure, output, deriv and the bits of tc, p, tguess
                        and wtpct in hex; prints the bits of that output and
                        the status for each (reference_eval.h), or "?" for a
                        row it cannot call.
   The 32-bit DLL exports each procedure under its plain and its decorated
   name and is called through stdcall pointers; the 64-bit DLL, for the one
   x64 convention, under the plain name at ordinals 1 to 15, beside the
   hydrix_ functions of hydrix_ext.h (whose full list the build checks with
   check_pe_exports.cmake).
   Exit status 0 when every check passed. */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "api.h"
#include "reference_eval.h"
#ifdef _WIN64
#include "ext_table.h"
#endif

struct expected_export {
    const char* name;
    int bytes;
    int ordinal;
};

static const struct expected_export expected[] = {
#define HYDRIX_EXPORT(name, bytes, ordinal) {#name, bytes, ordinal},
#include "export_list.h"
#undef HYDRIX_EXPORT
};
#define N_EXPECTED ((int)(sizeof expected / sizeof expected[0]))

static int failures = 0;
static int checks = 0;

static void check(int ok, const char* what, const char* detail) {
    ++checks;
    if (!ok) {
        ++failures;
        printf("FAIL %s: %s\n", what, detail);
    }
}

static FARPROC as_proc(HMODULE dll, const char* name) {
    return GetProcAddress(dll, name);
}

/* Prints a procedure address (function pointers have no %p of their own). */
static unsigned long long addr(FARPROC f) {
    ULONG_PTR u;
    memcpy(&u, &f, sizeof u);
    return (unsigned long long)u;
}

#ifdef _WIN64
/* x64: the plain name is the only one. */
static void* lookup_decorated(const char* name, void* ctx) {
    FARPROC f = GetProcAddress((HMODULE)ctx, name);
    void* p;
    memcpy(&p, &f, sizeof p);
    return p;
}
#else
static void* lookup_decorated(const char* name, void* ctx) {
    HMODULE dll = (HMODULE)ctx;
    for (int i = 0; i < N_EXPECTED; ++i) {
        if (strcmp(expected[i].name, name) == 0) {
            char decorated[64];
            snprintf(decorated, sizeof decorated, "_%s@%d", name, expected[i].bytes);
            FARPROC f = GetProcAddress(dll, decorated);
            void* p;
            memcpy(&p, &f, sizeof p);
            return p;
        }
    }
    return NULL;
}
#endif

static const IMAGE_NT_HEADERS* nt_headers(HMODULE dll) {
    const BYTE* base = (const BYTE*)dll;
    const IMAGE_DOS_HEADER* dos = (const IMAGE_DOS_HEADER*)base;
    return (const IMAGE_NT_HEADERS*)(base + dos->e_lfanew);
}

/* Is the RVA inside an executable section (a procedure, not data)? */
static int rva_is_code(HMODULE dll, DWORD rva) {
    const IMAGE_NT_HEADERS* nt = nt_headers(dll);
    const IMAGE_SECTION_HEADER* s = IMAGE_FIRST_SECTION(nt);
    for (int i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++s) {
        if (rva >= s->VirtualAddress && rva < s->VirtualAddress + s->Misc.VirtualSize) {
            return (s->Characteristics & IMAGE_SCN_MEM_EXECUTE) != 0;
        }
    }
    return 0;
}

/* The DLL's export directory, its presence and its module name checked;
   NULL when it is missing. */
static const IMAGE_EXPORT_DIRECTORY* export_directory(HMODULE dll) {
    const BYTE* base = (const BYTE*)dll;
    const IMAGE_NT_HEADERS* nt = nt_headers(dll);
    const IMAGE_DATA_DIRECTORY* dir =
        &nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    check(dir->VirtualAddress != 0, "export directory", "missing");
    if (!dir->VirtualAddress)
        return NULL;
    const IMAGE_EXPORT_DIRECTORY* ed = (const IMAGE_EXPORT_DIRECTORY*)(base + dir->VirtualAddress);
    char detail[160];
    snprintf(detail, sizeof detail, "module name is %s", (const char*)(base + ed->Name));
    check(strcmp((const char*)(base + ed->Name), "hydrix.dll") == 0, "module name", detail);
    return ed;
}

#ifdef _WIN64
/* The 64-bit export directory: the fifteen plain names at ordinals 1 to 15 in
   alphabetical order, no decorated names, and beside them only hydrix_
   functions; every name points at code. */
static void check_export_directory(HMODULE dll) {
    const BYTE* base = (const BYTE*)dll;
    const IMAGE_EXPORT_DIRECTORY* ed = export_directory(dll);
    if (!ed)
        return;
    const DWORD* names = (const DWORD*)(base + ed->AddressOfNames);
    const WORD* name_ordinals = (const WORD*)(base + ed->AddressOfNameOrdinals);
    const DWORD* functions = (const DWORD*)(base + ed->AddressOfFunctions);
    char detail[160];
    snprintf(detail, sizeof detail, "base %lu, expected 1", (unsigned long)ed->Base);
    check(ed->Base == 1, "ordinal base", detail);
    snprintf(detail, sizeof detail, "%lu names for %lu ordinals", (unsigned long)ed->NumberOfNames,
             (unsigned long)ed->NumberOfFunctions);
    check(ed->NumberOfNames == ed->NumberOfFunctions, "no export by ordinal only", detail);

    int extension = 0;
    for (DWORD i = 0; i < ed->NumberOfNames; ++i) {
        const char* name = (const char*)(base + names[i]);
        const int ordinal = (int)(ed->Base + name_ordinals[i]);
        int found = strncmp(name, "hydrix_", 7) == 0 && ordinal > N_EXPECTED;
        extension += found;
        for (int k = 0; k < N_EXPECTED && !found; ++k) {
            found = strcmp(name, expected[k].name) == 0 && ordinal == k + 1;
        }
        snprintf(detail, sizeof detail, "%s at ordinal %d", name, ordinal);
        check(found, "exported name", detail);
        check(rva_is_code(dll, functions[name_ordinals[i]]), "code export", detail);
    }
    snprintf(detail, sizeof detail, "%d hydrix_ functions", extension);
    check(extension > 0, "the interface beside the fifteen procedures", detail);
}

/* Each procedure by its plain name and by its ordinal, at one address; the
   32-bit decorated names do not exist here. The version through the C
   interface is the release of the version resource. */
static void check_resolution(HMODULE dll) {
    char detail[160];
    for (int i = 0; i < N_EXPECTED; ++i) {
        char decorated[64];
        snprintf(decorated, sizeof decorated, "_%s@%d", expected[i].name, expected[i].bytes);
        FARPROC plain = as_proc(dll, expected[i].name);
        FARPROC by_ord = as_proc(dll, (LPCSTR)(ULONG_PTR)(i + 1));
        snprintf(detail, sizeof detail, "%s: plain %llx, #%d %llx", expected[i].name, addr(plain),
                 i + 1, addr(by_ord));
        check(plain && plain == by_ord, "one address", detail);
        check(as_proc(dll, decorated) == NULL, "no decorated name", decorated);
    }
    typedef const char* (*version_fn)(void);
    FARPROC f = as_proc(dll, "hydrix_version");
    version_fn version;
    memcpy(&version, &f, sizeof version);
    const char* v = version ? version() : "(not exported)";
    snprintf(detail, sizeof detail, "hydrix_version() = %s, expected %s", v, HYDRIX_RELEASE);
    check(version && strcmp(v, HYDRIX_RELEASE) == 0, "hydrix_version", detail);
}
#else
static void check_export_directory(HMODULE dll) {
    const BYTE* base = (const BYTE*)dll;
    const IMAGE_EXPORT_DIRECTORY* ed = export_directory(dll);
    if (!ed)
        return;
    const DWORD* names = (const DWORD*)(base + ed->AddressOfNames);
    const WORD* name_ordinals = (const WORD*)(base + ed->AddressOfNameOrdinals);
    const DWORD* functions = (const DWORD*)(base + ed->AddressOfFunctions);
    char detail[160];

    int lowest = expected[0].ordinal;
    for (int i = 0; i < N_EXPECTED; ++i) {
        if (expected[i].ordinal < lowest)
            lowest = expected[i].ordinal;
    }
    snprintf(detail, sizeof detail, "base %lu, expected %d", (unsigned long)ed->Base, lowest);
    check((int)ed->Base == lowest, "ordinal base", detail);
    snprintf(detail, sizeof detail, "%lu names, expected %d", (unsigned long)ed->NumberOfNames,
             2 * N_EXPECTED);
    check((int)ed->NumberOfNames == 2 * N_EXPECTED, "name count", detail);
    int highest = 0;
    for (int i = 0; i < N_EXPECTED; ++i) {
        if (expected[i].ordinal + 1 > highest)
            highest = expected[i].ordinal + 1;
    }
    snprintf(detail, sizeof detail, "%lu ordinal slots, expected %d",
             (unsigned long)ed->NumberOfFunctions, highest - lowest + 1);
    check((int)ed->NumberOfFunctions == highest - lowest + 1, "ordinal slots", detail);

    /* A slot of an expected ordinal points at code; any other slot is empty
       (no export by ordinal only, no data). */
    for (DWORD i = 0; i < ed->NumberOfFunctions; ++i) {
        const int ordinal = (int)(ed->Base + i);
        int used = 0;
        for (int k = 0; k < N_EXPECTED; ++k) {
            used |= ordinal == expected[k].ordinal || ordinal == expected[k].ordinal + 1;
        }
        snprintf(detail, sizeof detail, "ordinal %d", ordinal);
        if (used) {
            check(functions[i] != 0 && rva_is_code(dll, functions[i]), "code export", detail);
        } else {
            check(functions[i] == 0, "no other export", detail);
        }
    }
    for (DWORD i = 0; i < ed->NumberOfNames; ++i) {
        const char* name = (const char*)(base + names[i]);
        int ordinal = (int)(ed->Base + name_ordinals[i]);
        int found = 0;
        for (int k = 0; k < N_EXPECTED; ++k) {
            char decorated[64];
            snprintf(decorated, sizeof decorated, "_%s@%d", expected[k].name, expected[k].bytes);
            if (strcmp(name, expected[k].name) == 0)
                found = ordinal == expected[k].ordinal;
            if (strcmp(name, decorated) == 0)
                found = ordinal == expected[k].ordinal + 1;
            if (found)
                break;
        }
        snprintf(detail, sizeof detail, "%s at ordinal %d", name, ordinal);
        check(found, "exported name", detail);
    }
}

static void check_resolution(HMODULE dll) {
    char detail[160];
    for (int i = 0; i < N_EXPECTED; ++i) {
        char decorated[64];
        snprintf(decorated, sizeof decorated, "_%s@%d", expected[i].name, expected[i].bytes);
        FARPROC plain = as_proc(dll, expected[i].name);
        FARPROC dec = as_proc(dll, decorated);
        FARPROC by_ord = as_proc(dll, (LPCSTR)(ULONG_PTR)expected[i].ordinal);
        FARPROC by_ord2 = as_proc(dll, (LPCSTR)(ULONG_PTR)(expected[i].ordinal + 1));
        snprintf(detail, sizeof detail, "%s: plain %llx, %s %llx, #%d %llx, #%d %llx",
                 expected[i].name, addr(plain), decorated, addr(dec), expected[i].ordinal,
                 addr(by_ord), expected[i].ordinal + 1, addr(by_ord2));
        check(plain && plain == dec && plain == by_ord && plain == by_ord2, "one address", detail);
    }
}

#endif

/* The DLL imports only from system DLLs: KERNEL32 and the C runtime. */
static void check_imports(HMODULE dll) {
    const BYTE* base = (const BYTE*)dll;
    const IMAGE_NT_HEADERS* nt = nt_headers(dll);
    const IMAGE_DATA_DIRECTORY* dir =
        &nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!dir->VirtualAddress)
        return;
    for (const IMAGE_IMPORT_DESCRIPTOR* d =
             (const IMAGE_IMPORT_DESCRIPTOR*)(base + dir->VirtualAddress);
         d->Name != 0; ++d) {
        const char* name = (const char*)(base + d->Name);
        int ok = _stricmp(name, "kernel32.dll") == 0 || _stricmp(name, "msvcrt.dll") == 0 ||
                 _strnicmp(name, "api-ms-win-crt-", 15) == 0 || _stricmp(name, "ucrtbase.dll") == 0;
        check(ok, "system import", name);
    }
}

static void check_version(void) {
    char path[MAX_PATH];
    HMODULE dll = GetModuleHandleA("hydrix.dll");
    GetModuleFileNameA(dll, path, sizeof path);
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &handle);
    check(size > 0, "version resource", "missing");
    if (!size)
        return;
    static BYTE data[8192];
    if (size > sizeof data)
        size = sizeof data;
    VS_FIXEDFILEINFO* info = NULL;
    UINT len = 0;
    int ok = GetFileVersionInfoA(path, 0, size, data) &&
             VerQueryValueA(data, "\\", (void**)&info, &len) && info;
    check(ok, "version resource", "unreadable");
    if (!ok)
        return;
    char detail[160];
    snprintf(detail, sizeof detail, "file %08lx.%08lx product %08lx.%08lx",
             (unsigned long)info->dwFileVersionMS, (unsigned long)info->dwFileVersionLS,
             (unsigned long)info->dwProductVersionMS, (unsigned long)info->dwProductVersionLS);
    /* The release this DLL is, written out: a wrong version in the build's
       own header must not pass because the resource repeats it. */
    const DWORD ms = MAKELONG(3, 0); /* 0.3 */
    const DWORD ls = MAKELONG(0, 0); /* .0.0 */
    check(info->dwFileVersionMS == ms && info->dwFileVersionLS == ls &&
              info->dwProductVersionMS == ms && info->dwProductVersionLS == ls,
          "version 0.3.0.0", detail);
}

static double double_of(unsigned long long bits) {
    double d;
    memcpy(&d, &bits, sizeof d);
    return d;
}

/* The reference rows of stdin through the DLL (see the header comment). */
static int run_reference(HMODULE dll) {
    struct hydrix_api api;
    hydrix_api_resolve(&api, lookup_decorated, dll);
    char line[512];
    while (fgets(line, sizeof line, stdin)) {
        char procedure[64], output[16];
        int deriv = 0;
        unsigned long long tc, p, tguess, wtpct;
        if (sscanf(line, "%63s %15s %d %llx %llx %llx %llx", procedure, output, &deriv, &tc, &p,
                   &tguess, &wtpct) != 7) {
            printf("?\n");
            continue;
        }
        const struct hydrix_ref_inputs in = {double_of(tc), double_of(p), double_of(tguess),
                                             double_of(wtpct), (int32_t)deriv};
        double value;
        int32_t ierr;
        if (!hydrix_ref_call(&api, procedure, output, &in, &value, &ierr)) {
            printf("?\n");
            continue;
        }
        unsigned long long bits;
        memcpy(&bits, &value, sizeof bits);
        printf("%016llx %d\n", bits, (int)ierr);
    }
    return 0;
}

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "exports";
    HMODULE dll = LoadLibraryA("hydrix.dll");
    if (!dll) {
        printf("FAIL LoadLibrary(hydrix.dll): error %lu\n", (unsigned long)GetLastError());
        return 1;
    }
#ifdef _WIN64
    if (strcmp(mode, "ext") == 0) {
        struct hydrix_ext_api ext;
        hydrix_ext_resolve(&ext, lookup_decorated, dll);
        hydrix_print_ext_table(&ext, stdout);
        return 0;
    }
#endif
    if (strcmp(mode, "reference") == 0) {
        return run_reference(dll);
    }
    if (strcmp(mode, "table") == 0) {
        struct hydrix_api api;
        hydrix_api_resolve(&api, lookup_decorated, dll);
        hydrix_print_table(&api, stdout);
        return 0;
    }
    check_export_directory(dll);
    check_resolution(dll);
    check_imports(dll);
    check_version();
    /* The entry point reports success for detach and a second attach too. */
    check(FreeLibrary(dll) != 0, "FreeLibrary", "failed");
    dll = LoadLibraryA("hydrix.dll");
    check(dll != NULL, "second LoadLibrary", "failed");
    printf("%d passed, %d failed\n", checks - failures, failures);
    return failures ? 1 : 0;
}
