/*
 * Builds the fixed catalogue of products the removal engine knows. Each ProductInfo holds display
 * and manager names, executables, uninstall key, publisher, upgrade codes keyed by module number,
 * module names under the same keys, and services mapped to executable files. Module name maps come
 * from a few layout helpers that expand one shared list of standard names, so entries with the
 * same layout share the same key numbering. Each Make function fills a fresh ProductInfo, and
 * ProductCatalogue is built from them during this file's dynamic initialization. The plugin DLL
 * names and the usage-report DLL name sit beside it.
 */
#include "engine/ProductCatalogue.h"

#include <boost/assign/list_of.hpp>

namespace RemovalTool {
namespace {

using boost::assign::map_list_of;

// Ends with a backslash, so each UninstallKey is this root plus one subkey name, either a braced
// GUID or a plain name. It is defined above ProductCatalogue, so within this file it is
// constructed before the Make functions read it.
const std::wstring UninstallRoot = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// Service executables by role; every product that has a role uses the same file.
const wchar_t* const HelperServiceExe = L"PdfHelperService.exe";
const wchar_t* const ConversionServiceExe = L"PdfConversionService.exe";
const wchar_t* const ServiceHostExe = L"PdfServiceHost.exe";
const wchar_t* const CrashHandlerExe = L"CrashHandler.exe";
// These are raw pointers; the Services maps build a std::wstring from each, so every map holds its
// own strings.
const wchar_t* const CreatorServiceExe = L"CreatorService.exe";

// Each name's array position becomes its module key in StandardModules. Reordering or inserting
// here would renumber every layout built from this list and move its keys away from those in the
// UpgradeCodes maps.
const wchar_t* const StandardModuleNames[] = {
    L"Main module", L"Business module", L"OCR module", L"Forms module",
    L"Secure and sign module", L"Convert module", L"Create module", L"Edit module",
    L"Insert module", L"Review module", L"Font package",
};
// Computed from the array, giving 11 here. The keys 11, 12, 13, 22 and 23 that the layout helpers
// below set by hand all assume this count.
const int StandardModuleCount = sizeof(StandardModuleNames) / sizeof(StandardModuleNames[0]);

// Keys 0..count-1 of the standard list, then their " X64" twins when asked for.
std::map<int, std::wstring> StandardModules(int count, bool withX64)
{
    std::map<int, std::wstring> names;
    // The count must not exceed StandardModuleCount, because the key indexes the array directly.
    for (int key = 0; key < count; ++key)
        names[key] = StandardModuleNames[key];
    // Example: StandardModules(1, false) yields only {0: Main module}. StandardModules(11, true)
    // yields keys 0..10 with the plain names and 11..21 with the same names plus " X64", so key 11
    // is "Main module X64" and key 21 is "Font package X64".
    if (withX64)
        for (int key = 0; key < count; ++key)
            names[count + key] = std::wstring(StandardModuleNames[key]) + L" X64";
    return names;
}

// A layout with keys 0 and 2 only: key 0 is the main module, key 2 holds an empty name, and key 1
// is not in the map.
std::map<int, std::wstring> TwoModules()
{
    std::map<int, std::wstring> names = StandardModules(1, false);
    // In the entries that use this layout, the trailing empty name sits on the same key as the
    // empty upgrade code.
    names[2] = L"";
    return names;
}

// Keys 0..10 come from the standard list, with an empty name at 12; key 11 is left out, giving
// twelve entries.
std::map<int, std::wstring> TwelveModules()
{
    std::map<int, std::wstring> names = StandardModules(StandardModuleCount, false);
    names[12] = L"";
    return names;
}

// Keys 0..10 are standard, 11 is the manager, 13 is empty, and key 12 is left out. The manager
// name comes from the caller, so this layout serves products whose managers are named differently.
std::map<int, std::wstring> ThirteenModules(const std::wstring& manager)
{
    std::map<int, std::wstring> names = StandardModules(StandardModuleCount, false);
    names[11] = manager;
    names[13] = L"";
    return names;
}

// Keys 0..21 are the standard names and their X64 twins, 22 is the manager and 23 is empty: 24
// keys in all, 0..23, with no gap.
std::map<int, std::wstring> TwentyFourModules(const std::wstring& manager)
{
    std::map<int, std::wstring> names = StandardModules(StandardModuleCount, true);
    names[22] = manager;
    names[23] = L"";
    return names;
}

// A smaller layout listed by hand: keys 0 and 1 are two standard modules, 2 and 3 are their X64
// twins, 4 is the manager and 5 is empty. The manager name is fixed here rather than passed in.
std::map<int, std::wstring> CantoModules()
{
    return map_list_of
        (0, L"Main module")
        (1, L"OCR module")
        (2, L"Main module X64")
        (3, L"OCR module X64")
        (4, L"PDF Canto 2016 Manager")
        (5, L"").convert_to_container<std::map<int, std::wstring> >();
}

// The first catalogue entry, built on the two-key layout, with no manager; its uninstall subkey is
// a braced GUID, not a plain name.
ProductInfo MakeTavoPdf5()
{
    ProductInfo p;
    p.Name = L"Tavo PDF 5";
    p.ManagerName = L"";
    p.MainExe = L"TavoPDF5.exe";
    p.InstallerExe = L"TavoPDF5Setup.exe";
    p.UninstallKey = UninstallRoot + L"{1EE500CE-1233-48EF-B6B6-8FA592CDD2A0}";
    p.Publisher = L"Dravent";
    // Only keys 0 and 2, matching TwoModules; key 2 carries an empty code, just as the name beside
    // it is empty.
    p.UpgradeCodes = map_list_of
        (0, L"{D2F2DDAF-C438-47C7-A237-6124A8AF1E30}")
        (2, L"").convert_to_container<std::map<int, std::wstring> >();
    p.ModuleNames = TwoModules();
    // Maps service name to executable file. std::map keeps these sorted by service name, so the
    // order written here has no effect.
    p.Services = map_list_of
        (L"Tavo PDF 5 Helper Service", HelperServiceExe)
        (L"Tavo PDF 5 Service", ConversionServiceExe).convert_to_container<std::map<std::wstring, std::wstring> >();
    // Key 1 is the key TwoModules leaves out of the name map. The same holds for the twelve- and
    // thirteen-key layouts (11 and 12), while the 24-key and hand-listed layouts point at the key
    // named "Main module X64".
    p.MainX64ModuleKey = 1;
    return p;
}

// Twelve-key layout: upgrade codes at 0..10 plus an empty one at 12, with module names under the
// same keys.
ProductInfo MakeTavoPdf6()
{
    ProductInfo p;
    p.Name = L"Tavo PDF 6";
    p.ManagerName = L"";
    p.MainExe = L"TavoPDF6.exe";
    p.InstallerExe = L"TavoPDF6Setup.exe";
    p.UninstallKey = UninstallRoot + L"Tavo6";
    p.Publisher = L"Tarvel_Software_Limited";
    // Each key pairs with the module name under the same key in TwelveModules; key 11 has neither
    // a code nor a name.
    p.UpgradeCodes = map_list_of
        (0, L"{1823A66C-5AA2-4127-AF86-6B140C767D61}")
        (1, L"{3BEA6AC4-B583-48C7-BDF2-C0E0835E9F3A}")
        (2, L"{69051605-387C-4A4C-A95F-DF48F350E10E}")
        (3, L"{C7BBA738-CF6B-4635-AFDD-810E40A5C30D}")
        (4, L"{69410283-75B9-4D1E-BFCC-B2D502C5BCC1}")
        (5, L"{F0B14EA1-C55A-44F4-BDE0-90F150C694E4}")
        (6, L"{09C21AD3-7BF4-4242-8BAA-5F344390AC11}")
        (7, L"{B091CAAC-068E-4893-8716-1A1F463F7357}")
        (8, L"{3561D679-AEA5-4D91-B260-2197717C8EBB}")
        (9, L"{060EB4C7-CECB-4500-8122-D8CDA406A8D1}")
        (10, L"{C3EDCC44-718B-4CB9-A9E8-E2E8D49F9D3E}")
        (12, L"").convert_to_container<std::map<int, std::wstring> >();
    p.ModuleNames = TwelveModules();
    p.Services = map_list_of
        (L"Tarvel Software CrashHandler", CrashHandlerExe)
        (L"Tavo PDF 6", ServiceHostExe)
        (L"Tavo PDF 6 Creator", CreatorServiceExe).convert_to_container<std::map<std::wstring, std::wstring> >();
    // 11 is the key that TwelveModules omits.
    p.MainX64ModuleKey = 11;
    return p;
}

// Thirteen-key layout with a manager. The manager's upgrade code sits at key 11, the key where
// ThirteenModules puts the manager name.
ProductInfo MakeTavoPdf7()
{
    ProductInfo p;
    p.Name = L"Tavo PDF 7";
    // The same text is passed again, as a separate literal, to ThirteenModules below; the two are
    // not linked, so a change must be made in both places.
    p.ManagerName = L"Tavo Manager";
    // Three entries share this main executable file name, so it does not by itself identify the
    // entry.
    p.MainExe = L"TavoPDF.exe";
    p.InstallerExe = L"TavoPDF7Setup.exe";
    p.UninstallKey = UninstallRoot + L"Tavo7";
    p.Publisher = L"Tarvel Software";
    p.UpgradeCodes = map_list_of
        (0, L"{F497DF1C-2005-4743-9E54-06D7497EBAF1}")
        (1, L"{FFBF38A4-ABA5-450E-9B93-6DCDAFE016AD}")
        (2, L"{33F9E6D1-517D-4B49-961A-680F8CEEE2EB}")
        (3, L"{A2A064D4-C808-41D0-A6D1-AE0EB500C5C0}")
        (4, L"{B3084581-2390-4B87-954A-E8B106C8FE0F}")
        (5, L"{3FAE72EB-5F55-4CAE-8797-0C5784A714A2}")
        (6, L"{C3EE7BC8-6F26-4DBC-B42B-F7028E820AC7}")
        (7, L"{D7274B74-E866-415E-9EF9-100BC6A28121}")
        (8, L"{670F093C-3AC6-44CA-9AE3-EFAA12CC2E73}")
        (9, L"{CE335412-89AA-47FA-8B86-E3E977FAA213}")
        (10, L"{32396978-8691-49B3-B369-6644F0F49D9A}")
        (11, L"{614C4CBF-D010-410D-A6FC-92B1EF3FF74C}")
        (13, L"").convert_to_container<std::map<int, std::wstring> >();
    p.ModuleNames = ThirteenModules(L"Tavo Manager");
    p.Services = map_list_of
        (L"Tavo PDF 7", ServiceHostExe)
        (L"Tavo PDF 7 Crash Handler", CrashHandlerExe)
        (L"Tavo PDF 7 Creator", CreatorServiceExe).convert_to_container<std::map<std::wstring, std::wstring> >();
    // 12 is the key that ThirteenModules leaves out.
    p.MainX64ModuleKey = 12;
    return p;
}

// Uses the same two-key layout and the same service roles as the first entry.
ProductInfo MakePdfOstrel()
{
    ProductInfo p;
    p.Name = L"PDF Ostrel";
    p.ManagerName = L"";
    p.MainExe = L"PDFOstrel.exe";
    p.InstallerExe = L"PDFOstrelSetup.exe";
    p.UninstallKey = UninstallRoot + L"{B5278896-1017-40CC-A617-42B72BFDB831}";
    // The publisher is empty here and in the next two entries.
    p.Publisher = L"";
    p.UpgradeCodes = map_list_of
        (0, L"{81BC9097-94B4-46E3-BAA9-036D71DAD595}")
        (2, L"").convert_to_container<std::map<int, std::wstring> >();
    p.ModuleNames = TwoModules();
    p.Services = map_list_of
        (L"PDF Ostrel Helper Service", HelperServiceExe)
        (L"PDF Ostrel Service", ConversionServiceExe).convert_to_container<std::map<std::wstring, std::wstring> >();
    p.MainX64ModuleKey = 1;
    return p;
}

// Twelve-key layout like the second entry; its uninstall subkey is a plain name containing spaces.
ProductInfo MakePdfOstrel2()
{
    ProductInfo p;
    p.Name = L"PDF Ostrel 2";
    p.ManagerName = L"";
    p.MainExe = L"PDFOstrel2.exe";
    p.InstallerExe = L"PDFOstrel2Setup.exe";
    p.UninstallKey = UninstallRoot + L"PDF Ostrel 2";
    p.Publisher = L"";
    p.UpgradeCodes = map_list_of
        (0, L"{C4613BCD-2F1E-4BCF-BA2A-7003167740D5}")
        (1, L"{3BEA6AC4-B583-48C7-BDF2-C0E0835E9F3A}")
        (2, L"{52DE8AD1-B8D4-4F5E-8816-D321570007E8}")
        (3, L"{62BCF6AD-715E-4F8E-83FA-2EFC4B071AFE}")
        (4, L"{57D3DA05-8011-4341-9CF9-4DCD44DDE988}")
        (5, L"{CB2720B1-C923-4EA2-BC04-46222C56C6DC}")
        (6, L"{35DFBA2B-D471-4D3F-90C6-6D8A368A12C9}")
        (7, L"{4BDC54AB-9028-4CC5-A137-A770D864B989}")
        (8, L"{4AC9EF12-FBB6-440E-98BE-78E65C180AE0}")
        (9, L"{992B71B3-1FDC-433C-B9DE-934960888885}")
        (10, L"{8A203466-34E2-4D1E-8319-039DCDD14369}")
        (12, L"").convert_to_container<std::map<int, std::wstring> >();
    p.ModuleNames = TwelveModules();
    p.Services = map_list_of
        (L"PDF Ostrel 2", ServiceHostExe)
        (L"PDF Ostrel 2 Creator", CreatorServiceExe)
        (L"brenwick CrashHandler", CrashHandlerExe).convert_to_container<std::map<std::wstring, std::wstring> >();
    p.MainX64ModuleKey = 11;
    return p;
}

// Twelve-key layout with the same three service roles as the entry before it.
ProductInfo MakePdfOstrel3()
{
    ProductInfo p;
    p.Name = L"PDF Ostrel 3";
    p.ManagerName = L"";
    // This main executable file name also appears in the 24-key entry further down.
    p.MainExe = L"OstrelPDF.exe";
    p.InstallerExe = L"PDFOstrel3Setup.exe";
    p.UninstallKey = UninstallRoot + L"PDF Ostrel 3";
    p.Publisher = L"";
    p.UpgradeCodes = map_list_of
        (0, L"{A9313656-CB53-40DE-BB86-6261C789FB83}")
        (1, L"{00000000-0000-0000-0000-000000000000}")
        (2, L"{0CE63CEE-8B14-4BF4-A5F1-96950064A789}")
        (3, L"{0E35E5A5-A9AE-482B-B0F5-207F1CDDD8F3}")
        (4, L"{2F51869A-3AFD-47BC-9F6B-667256E59979}")
        (5, L"{E512FFDB-2542-4190-AD06-FF8FC7F4436D}")
        (6, L"{C0351D2B-0C4C-49F1-A107-4C9CBA8C1169}")
        (7, L"{2B47C951-DF00-496A-AC39-00575E01BA67}")
        (8, L"{E1A950EA-3BB9-4B1A-AE6D-F5854DB24806}")
        (9, L"{135B01DC-EE9A-45D1-B622-20E68AB6566A}")
        (10, L"{FB67F526-13EA-4989-BB6D-8D50DE05306F}")
        (12, L"").convert_to_container<std::map<int, std::wstring> >();
    p.ModuleNames = TwelveModules();
    p.Services = map_list_of
        (L"PDF Ostrel 3", ServiceHostExe)
        (L"PDF Ostrel 3 Creator", CreatorServiceExe)
        (L"brenwick CrashHandler", CrashHandlerExe).convert_to_container<std::map<std::wstring, std::wstring> >();
    p.MainX64ModuleKey = 11;
    return p;
}

// 24-key layout: upgrade codes for keys 0..22 and an empty one at 23, matching TwentyFourModules;
// key 22 is the manager's.
ProductInfo MakeTavoPdf8()
{
    ProductInfo p;
    p.Name = L"Tavo PDF 8";
    p.ManagerName = L"Tavo Manager";
    p.MainExe = L"TavoPDF.exe";
    p.InstallerExe = L"TavoPDF8Setup.exe";
    p.UninstallKey = UninstallRoot + L"Tavo8";
    p.Publisher = L"Tarvel Software";
    p.UpgradeCodes = map_list_of
        (0, L"{BA747DBB-1DE8-48B8-82E0-260190A1D1EF}")
        (1, L"{031DC172-84A0-482E-905C-A9D072858DC7}")
        (2, L"{78A0B5DF-FD47-444C-8618-849B183086CC}")
        (3, L"{C986683C-71D9-45CC-B255-422BFF8F37C2}")
        (4, L"{39190AA0-3114-4435-8E71-735008667A28}")
        (5, L"{7B23D230-D07C-4BF4-919C-B214A58E4F9B}")
        (6, L"{ABD0EAB5-2C89-4B04-8317-42B1EA64844D}")
        (7, L"{8C97B31A-1947-4ED9-9F38-9401CA26F7C1}")
        (8, L"{62984295-8C2F-4A32-8D6F-E9F47825DB9C}")
        (9, L"{1F212CD3-8D6B-4DB7-8DE2-5FC475319C09}")
        (10, L"{CAB85C7A-8CC6-4E09-9015-2C9B8F034964}")
        (11, L"{7226A8CB-4844-4A80-92BE-E4C30FA765C8}")
        (12, L"{5E9A497C-EBE5-4BE2-AB48-F28E21798F02}")
        (13, L"{9B0B0228-C121-48C5-96E0-7E69ACD31524}")
        (14, L"{FCB96EBC-C3C2-4758-9DDE-0E831B704314}")
        (15, L"{E24739BE-2158-46D6-A81A-B7F31B7EB523}")
        (16, L"{032FAD18-C67F-4A3B-9C98-D23E11A985FA}")
        (17, L"{9E74754F-448D-48BC-B763-37EEC6E377DF}")
        (18, L"{D8096542-2C54-43BC-A3DF-7A8C0A36EC66}")
        (19, L"{8E3357C3-152B-4D3D-A353-93087D0C19EF}")
        (20, L"{A3CDCEB9-38B1-47AE-88B1-6085E96E2CC3}")
        (21, L"{C829BCE6-D418-4363-9AB4-70A226CF3B0C}")
        (22, L"{614C4CBF-D010-410D-A6FC-92B1EF3FF74C}")
        (23, L"").convert_to_container<std::map<int, std::wstring> >();
    // The manager text is repeated from ManagerName above as a separate literal.
    p.ModuleNames = TwentyFourModules(L"Tavo Manager");
    p.Services = map_list_of
        (L"Tavo PDF 8", ServiceHostExe)
        (L"Tavo PDF 8 Crash Handler", CrashHandlerExe)
        (L"Tavo PDF 8 Creator", CreatorServiceExe).convert_to_container<std::map<std::wstring, std::wstring> >();
    // In this layout key 11 is "Main module X64".
    p.MainX64ModuleKey = 11;
    return p;
}

// 24-key layout with its own manager name.
ProductInfo MakePdfOstrel4()
{
    ProductInfo p;
    p.Name = L"PDF Ostrel 4";
    p.ManagerName = L"PDF Ostrel 4 Manager";
    p.MainExe = L"OstrelPDF.exe";
    p.InstallerExe = L"PDFOstrel4Setup.exe";
    p.UninstallKey = UninstallRoot + L"PDF Ostrel 4";
    p.Publisher = L"brenwick";
    p.UpgradeCodes = map_list_of
        (0, L"{62F5CD9E-E3DD-4ED7-8A7E-22FE92D95E25}")
        (1, L"{EA96EC57-2AB8-486F-8948-22F0A6D2A211}")
        (2, L"{6B5A198C-C1E2-4F86-AA45-5F0532635841}")
        (3, L"{8209EC92-09A4-4F6D-8C3F-23BFBDEA6C85}")
        (4, L"{CD3D97F3-5CC3-4F65-98F3-C01C8E75D2CE}")
        (5, L"{2DF734F0-68AB-40D4-83B9-940ED24689DA}")
        (6, L"{38904BED-8A3B-4581-8790-8ADE093A3E44}")
        (7, L"{2CC7E1CA-7AC9-42F6-BBA5-E3E078C415FE}")
        (8, L"{F6195AE0-CE0A-49F8-B765-EF7CFA12A869}")
        (9, L"{A3A75832-854C-454D-A6F3-70EACC34120A}")
        (10, L"{B511A1A9-8AB6-4EBF-9171-56CA11C9A43F}")
        (11, L"{7B479277-5B2F-49D7-B1AD-52848AE2CE07}")
        (12, L"{683DB276-2B91-42C3-B0D1-3DD51905BFF2}")
        (13, L"{BC64C725-812E-4539-B141-6FEB65AB383E}")
        (14, L"{F38DB38C-A58A-4E22-86DB-046A790042C1}")
        (15, L"{C5FC3A39-4217-4AD3-9CFD-88F27AF4292D}")
        (16, L"{E1CFD14C-2621-48EE-A5ED-593521B33D59}")
        (17, L"{90CAA2C3-2564-4011-B9F5-EF92165DDFA0}")
        (18, L"{77760B3F-77FA-4944-87AF-C4C34E727F80}")
        (19, L"{50DD33CF-206B-4E6F-B7A1-16583F5E9E00}")
        (20, L"{624B40D2-6970-4250-8420-70F673C0F715}")
        (21, L"{444C5094-F8E9-41B5-9618-DD081600B8EC}")
        (22, L"{8B6F2B99-01E8-4FCF-8158-6B8CF106BA81}")
        (23, L"").convert_to_container<std::map<int, std::wstring> >();
    p.ModuleNames = TwentyFourModules(L"PDF Ostrel 4 Manager");
    // The same crash-handler service name appears in two earlier entries, so a lookup by that
    // service name alone cannot tell these products apart.
    p.Services = map_list_of
        (L"PDF Ostrel 4", ServiceHostExe)
        (L"PDF Ostrel 4 Creator", CreatorServiceExe)
        (L"brenwick CrashHandler", CrashHandlerExe).convert_to_container<std::map<std::wstring, std::wstring> >();
    p.MainX64ModuleKey = 11;
    return p;
}

// 24-key layout with the same structure as the entries above, and its own codes, manager and
// services.
ProductInfo MakeMorvelEnhanced()
{
    ProductInfo p;
    p.Name = L"Morvel Enhanced";
    p.ManagerName = L"Morvel Manager";
    p.MainExe = L"MorvelEnhanced.exe";
    p.InstallerExe = L"MorvelEnhancedSetup.exe";
    p.UninstallKey = UninstallRoot + L"Morvel Enhanced";
    p.Publisher = L"HOLLIS MARROW";
    p.UpgradeCodes = map_list_of
        (0, L"{E7533065-6492-4615-9CB3-8FFD90A1ADFE}")
        (1, L"{2EEE22DF-E5D7-436E-9DED-AF50B3772F25}")
        (2, L"{5ACA255C-74A4-4E38-90E8-AFF72C03BA64}")
        (3, L"{10E9E1EE-3780-4569-A1C4-F3D3AF5B6EA5}")
        (4, L"{9C305375-06E9-4C93-9209-424993435D59}")
        (5, L"{51B9F331-2579-454E-AAF8-AB48F8B25685}")
        (6, L"{907DECFB-A367-4D82-8C89-8B5C443C08D6}")
        (7, L"{AEEF2877-23D3-4FC5-A9E4-3B7731405121}")
        (8, L"{7B3D8466-4E8E-4FF2-8C5D-E94E8EAB8D7F}")
        (9, L"{8F0CC63F-EAF8-474B-8E13-084D4B86C8D9}")
        (10, L"{8BF04EC4-8456-40E6-9D14-B92BC6B46523}")
        (11, L"{2E1FE28B-7FB4-4FD1-BB98-4D2C7EAA02A4}")
        (12, L"{0CA715A0-2334-463F-9033-D3878251E907}")
        (13, L"{72E3054F-F9E8-4360-93ED-22F30880F992}")
        (14, L"{8495FEA3-ECFF-4C68-9F34-199EDEED3C1D}")
        (15, L"{139E979C-457D-44F2-B34F-61DD791A13F2}")
        (16, L"{20227232-8E65-41CE-88EE-372AE33BD986}")
        (17, L"{C327F0D4-A89E-40EC-8E44-AA5EEEBC5B9A}")
        (18, L"{94EE85FB-238B-489C-923B-33D06129D6F9}")
        (19, L"{454CCC4D-C318-4F25-9F32-8ECA2CFA4CB2}")
        (20, L"{666C7FDA-5C98-47D3-A9B4-F8C3939BEF4D}")
        (21, L"{F12077B9-25C7-4AB3-B3AF-581C66E01663}")
        (22, L"{613FBDBB-7D2B-4CE0-AF7A-CAF37D19863F}")
        (23, L"").convert_to_container<std::map<int, std::wstring> >();
    p.ModuleNames = TwentyFourModules(L"Morvel Manager");
    p.Services = map_list_of
        (L"HOLLIS MARROW CrashHandler", CrashHandlerExe)
        (L"Morvel Enhanced", ServiceHostExe)
        (L"Morvel Enhanced Creator", CreatorServiceExe).convert_to_container<std::map<std::wstring, std::wstring> >();
    p.MainX64ModuleKey = 11;
    return p;
}

// The only entry on the hand-listed six-key layout: upgrade codes at 0..4 and an empty one at 5.
ProductInfo MakePdfCanto2016()
{
    ProductInfo p;
    p.Name = L"PDF Canto 2016";
    p.ManagerName = L"PDF Canto 2016 Manager";
    p.MainExe = L"PDFCanto.exe";
    p.InstallerExe = L"PDFCanto2016Setup.exe";
    p.UninstallKey = UninstallRoot + L"canto2016";
    p.Publisher = L"Halcyra";
    p.UpgradeCodes = map_list_of
        (0, L"{0105E77E-ACD5-4D0F-9D4F-2FF2FE8C47EC}")
        (1, L"{AD628213-5770-43B5-B626-E7365B68F02C}")
        (2, L"{1CF2C5DA-D79A-4847-9615-7F6AF8A0AFE4}")
        (3, L"{9FF836EB-5493-41E1-9917-BE5A8D27563C}")
        (4, L"{42A02378-5709-4AEE-BF99-6D959520C9CC}")
        (5, L"").convert_to_container<std::map<int, std::wstring> >();
    // CantoModules hard-codes a manager name equal to ManagerName above; changing one does not
    // change the other.
    p.ModuleNames = CantoModules();
    p.Services = map_list_of
        (L"Halcyra CrashHandler", CrashHandlerExe)
        (L"PDF Canto 2016", ServiceHostExe)
        (L"PDF Canto 2016 Creator", CreatorServiceExe).convert_to_container<std::map<std::wstring, std::wstring> >();
    // Key 2 is "Main module X64" in CantoModules.
    p.MainX64ModuleKey = 2;
    return p;
}

// 24-key layout with a desktop manager name; its executable name is shared with two earlier
// entries.
ProductInfo MakeTavoPdfDesktop()
{
    ProductInfo p;
    p.Name = L"Tavo PDF Desktop";
    p.ManagerName = L"Tavo Desktop Manager";
    p.MainExe = L"TavoPDF.exe";
    p.InstallerExe = L"TavoPDFDesktopSetup.exe";
    p.UninstallKey = UninstallRoot + L"TavoDesktop";
    p.Publisher = L"Tarvel Software";
    p.UpgradeCodes = map_list_of
        (0, L"{EE35D829-338B-49D9-8F22-100E011EC855}")
        (1, L"{B8BAB2E4-6E0B-46FA-A46C-E68732C927D8}")
        (2, L"{AC8A7252-2A3B-4CBC-9D86-3643BBDC41BB}")
        (3, L"{B9D4AA87-A719-42AE-822C-227C61246F04}")
        (4, L"{047DE176-67B4-4B5E-B1E4-87CF6AFC9385}")
        (5, L"{B911A949-4EBE-475A-B856-50C916552CB9}")
        (6, L"{1BEE4B72-9AB3-4234-A8EC-7AF1D5272C85}")
        (7, L"{14A750BF-3826-443A-90B6-851EC11906CF}")
        (8, L"{C9B3517D-7D50-42B3-A3DA-DEC6F3B2503A}")
        (9, L"{1722F371-282E-48B6-A5C3-7C5552300B18}")
        (10, L"{EE257865-9D44-4614-A165-13A62A305C1A}")
        (11, L"{65BCDD77-41EB-40EC-811F-8C6950CDAF59}")
        (12, L"{EAD87FA5-39D0-4376-8437-0420618C2E0B}")
        (13, L"{1FAF95D9-CBA8-47FB-B4F5-B9039FE3FCED}")
        (14, L"{0FBBCEA7-3FEE-4B3B-8770-9CF6D203182B}")
        (15, L"{D1A98E14-7F14-4CA4-A74A-3E58DE752F89}")
        (16, L"{290513E7-255A-42AC-BAC0-ACAD35D4FE77}")
        (17, L"{C3815E9E-4624-407A-923E-B13FB1AB9867}")
        (18, L"{194695AD-FEE5-4F1F-98D1-C365F2CD607F}")
        (19, L"{DF654F52-3A0F-43C7-A4D0-BFB436837C7B}")
        (20, L"{57E34AE4-BB2E-4B0E-9671-8C9066E3D9FC}")
        (21, L"{8666C931-F6D6-4C97-A55C-0925BD52A786}")
        (22, L"{475A890A-B171-4CBF-B3DE-4AE9DEB56B3E}")
        (23, L"").convert_to_container<std::map<int, std::wstring> >();
    p.ModuleNames = TwentyFourModules(L"Tavo Desktop Manager");
    p.Services = map_list_of
        (L"Tavo PDF Desktop", ServiceHostExe)
        (L"Tavo PDF Desktop Crash Handler", CrashHandlerExe)
        (L"Tavo PDF Desktop Creator", CreatorServiceExe).convert_to_container<std::map<std::wstring, std::wstring> >();
    p.MainX64ModuleKey = 11;
    return p;
}

ProductInfo MakeQuillmereDesktop()
{
    ProductInfo p;
    p.Name = L"Quillmere Desktop";
    p.ManagerName = L"Quillmere Desktop Manager";
    p.MainExe = L"QuillmereDesktop.exe";
    p.InstallerExe = L"QuillmereDesktopSetup.exe";
    p.UninstallKey = UninstallRoot + L"Quillmere Desktop";
    p.Publisher = L"Fenwyck";
    // All 24 keys are present, but keys 1, 2, 12, 13, 22 and 23 hold empty codes, so in this entry
    // an empty code is not limited to the last key.
    p.UpgradeCodes = map_list_of
        (0, L"{E62B44CC-8536-473B-A035-D7E138733D9C}")
        (1, L"")
        (2, L"")
        (3, L"{BF672627-ECC0-491F-8E41-0003DF147D17}")
        (4, L"{77B5FF34-D33A-4590-A7BF-C3BC75A9426A}")
        (5, L"{3780C6BF-B85F-4DE0-9CE6-6D5D6DA08F87}")
        (6, L"{428DDF1E-2CEA-4DF4-BDEB-96B822F0C28F}")
        (7, L"{CE5A502B-4D32-4F0E-BADD-AAD143DD3C1E}")
        (8, L"{5D14AEB1-A5B6-4259-9B99-D064915D6110}")
        (9, L"{DB49F832-6715-4E83-AAF4-2759B00BC593}")
        (10, L"{C189F5D7-164B-4956-8045-FBE24B244C52}")
        (11, L"{34A639D9-1355-4A8C-8BED-0658146FAB0C}")
        (12, L"")
        (13, L"")
        (14, L"{1C4A6A26-9BBB-40C3-B05D-35B50B3FD1AD}")
        (15, L"{159E4630-3721-4232-9B88-A5DCB951704A}")
        (16, L"{A3869442-77A9-4DB1-BEBF-27033FFDBABF}")
        (17, L"{7789CBA8-0BF5-4011-A55B-7F6381476553}")
        (18, L"{DBF4824B-CEC8-480A-998E-E90B2ED9C50A}")
        (19, L"{3A32283F-A756-4311-9275-6D3EB419D4DD}")
        (20, L"{824076ED-3A9A-4FB2-BAE4-C7A4C84D578B}")
        (21, L"{789B9784-2D5D-4AD8-B393-2CBB685E84C9}")
        (22, L"")
        (23, L"").convert_to_container<std::map<int, std::wstring> >();
    p.ModuleNames = TwentyFourModules(L"Tavo Desktop Manager");
    p.Services = map_list_of
        (L"Tavo PDF Desktop", ServiceHostExe)
        (L"Tavo PDF Desktop Crash Handler", CrashHandlerExe)
        (L"Tavo PDF Desktop Creator", CreatorServiceExe).convert_to_container<std::map<std::wstring, std::wstring> >();
    p.MainX64ModuleKey = 11;
    return p;
}

}  // namespace

// Twelve Make calls fill the array in the order written. If ProductCount is above twelve, the rest
// are default-built ProductInfo; below twelve, the initializer does not compile. The array is
// built during this file's dynamic initialization, so code in other files that reads it from their
// own static initializers has no guaranteed order.
const std::array<ProductInfo, ProductCount> ProductCatalogue = {{
    MakeTavoPdf5(),
    MakeTavoPdf6(),
    MakeTavoPdf7(),
    MakePdfOstrel(),
    MakePdfOstrel2(),
    MakePdfOstrel3(),
    MakeTavoPdf8(),
    MakePdfOstrel4(),
    MakeMorvelEnhanced(),
    MakePdfCanto2016(),
    MakeTavoPdfDesktop(),
    MakeQuillmereDesktop(),
}};

// Kept apart from PluginDllNames, so it is not in the list that function returns.
const wchar_t* const UsageReportDllName = L"UsageReport.dll";

// Builds a new list on every call, so each caller gets its own copy to change.
std::list<std::wstring> PluginDllNames()
{
    return boost::assign::list_of<std::wstring>
        (L"PdfDocServer.dll")           // ActiveX document server
        (L"PdfPreviewHandler.dll")      // shell preview handler
        (L"CreatorIEHelper.dll")        // Internet Explorer helper
        (L"CreatorIEPlugin.dll")        // Internet Explorer plug-in
        (L"CreatorWordAddin.dll")
        (L"CreatorExcelAddin.dll")
        (L"CreatorOutlookAddin.dll")
        (L"CreatorPowerPointAddin.dll")
        (L"CreatorPublisherAddin.dll")
        (L"CreatorShellExt.dll")        // shell context-menu handler
        .convert_to_container<std::list<std::wstring> >();
}

}  // namespace RemovalTool
