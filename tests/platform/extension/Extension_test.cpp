// Extension libraries: class identifiers, registration, and what is refused before anything is
// loaded.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/extension/Extension.h"
#include "tests/platform/extension/RegistryFolder.h"

namespace zelt::test {
namespace {

// An empty want means that the text is refused.
struct GUIDCase {
    const char* text;
    const char* want;
};

// Accepted identifiers come back in upper case with their braces, so two spellings of one class
// compare equal. Refusal is an empty string, not an exception.
TEST(ClassIdentifiers, AreReadInTheBracedFormOnly) {
    // The entry with the misplaced dash has 38 characters like a proper identifier, so a check of
    // the length alone would let it through.
    const GUIDCase cases[] = {
        {"{b185b4d3-0cb7-45c2-bb38-2a593c5ee27d}", "{B185B4D3-0CB7-45C2-BB38-2A593C5EE27D}"},
        {"{B185B4D3-0CB7-45C2-BB38-2A593C5EE27D}", "{B185B4D3-0CB7-45C2-BB38-2A593C5EE27D}"},
        {"B185B4D3-0CB7-45C2-BB38-2A593C5EE27D", ""},          // no braces
        {"{B185B4D3-0CB7-45C2-BB38-2A593C5EE27}", ""},         // a digit short
        {"{B185B4D30CB7-45C2-BB38-2A593C5EE27D-}", ""},        // dash out of place
        {"{G185B4D3-0CB7-45C2-BB38-2A593C5EE27D}", ""},        // not hexadecimal
        {"/usr/lib/evil.so", ""},                              // a path is no identifier
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(rtl::NormalizeGUID(c.text), c.want) << c.text;
}

class ExtensionRegistry : public testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, and this member points the registry at a
    // scratch folder before the test body runs. Registrations of one test therefore do not reach
    // the next.
    TRegistryFolder FRegistry;
};

// The steps depend on their order: refused while unregistered, loaded once registered, refused
// again after unregistering. In between, version 2.0 is asked for while 1.0 is registered, to show
// that the version counts too.
TEST_F(ExtensionRegistry, TheTypeLibraryLoadsOnlyOnceRegistered) {
    EXPECT_THROW(rtl::LoadRegTypeLib(rtl::LIBID_ZELTChart, 1, 0), rtl::EOleSysError);
    rtl::RegisterTypeLib(rtl::HKEY_LOCAL_MACHINE);
    EXPECT_NO_THROW(rtl::LoadRegTypeLib(rtl::LIBID_ZELTChart, 1, 0));
    EXPECT_THROW(rtl::LoadRegTypeLib(rtl::LIBID_ZELTChart, 2, 0), rtl::EOleSysError);  // another version
    rtl::UnRegisterTypeLib(rtl::HKEY_LOCAL_MACHINE);
    try {
        rtl::LoadRegTypeLib(rtl::LIBID_ZELTChart, 1, 0);
        // Without this line a load that succeeds would skip the handler and the test would pass.
        ADD_FAILURE() << "loaded after unregistering";
    } catch (const rtl::EOleSysError& e) {
        EXPECT_EQ(e.Message(), "Library not registered.");
        EXPECT_EQ(e.ErrorCode(), rtl::TYPE_E_LIBNOTREGISTERED);
    }
}

// Registers under the lower-case spelling and looks up under the upper-case one, so it also shows
// that the case of an identifier does not matter.
TEST_F(ExtensionRegistry, ARegisteredClassIsCreatedFromItsLibrary) {
    rtl::RegisterExtensionClass("{b185b4d3-0cb7-45c2-bb38-2a593c5ee27d}", ZELT_SAMPLE_EXTENSION);
    EXPECT_EQ(rtl::ExtensionLibraryOf(SampleClassID), ZELT_SAMPLE_EXTENSION);
    std::unique_ptr<rtl::TExtensionObject> object = rtl::CreateComObject(SampleClassID);
    ASSERT_TRUE(object);
    EXPECT_NE(object->Query<rtl::IZELTExtension>(rtl::IID_IZELTExtension), nullptr);
    // Only the identifier differs from the query above: the sample object knows its extension
    // interface and answers null for others.
    EXPECT_EQ(object->Query<rtl::IZELTExtension>(rtl::IID_IZELTBroker), nullptr);
}

// The user's entry hides the machine's without replacing it, which the last step shows by removing
// the user's and finding the machine's again. The machine path is only looked up here, so no file
// is needed there.
TEST_F(ExtensionRegistry, TheUsersRegistrationComesBeforeTheMachines) {
    rtl::RegisterExtensionClass(SampleClassID, "/opt/machine/lib.so", rtl::HKEY_LOCAL_MACHINE);
    EXPECT_EQ(rtl::ExtensionLibraryOf(SampleClassID), "/opt/machine/lib.so");
    rtl::RegisterExtensionClass(SampleClassID, ZELT_SAMPLE_EXTENSION, rtl::HKEY_CURRENT_USER);
    EXPECT_EQ(rtl::ExtensionLibraryOf(SampleClassID), ZELT_SAMPLE_EXTENSION);
    rtl::UnregisterExtensionClass(SampleClassID, rtl::HKEY_CURRENT_USER);
    EXPECT_EQ(rtl::ExtensionLibraryOf(SampleClassID), "/opt/machine/lib.so");
}

TEST_F(ExtensionRegistry, ARelativeLibraryIsNeverRegistered) {
    EXPECT_THROW(rtl::RegisterExtensionClass(SampleClassID, "libzelt_sample_extension.so"), rtl::EOleSysError);
    EXPECT_THROW(rtl::RegisterExtensionClass("not a class", ZELT_SAMPLE_EXTENSION), rtl::EOleSysError);
    // Both refused calls must also leave nothing behind.
    EXPECT_EQ(rtl::ExtensionLibraryOf(SampleClassID), "");
}

// Registrations written by hand into the settings, as another tool might leave them.
void WriteRegistration(const std::string& ClassID, const std::string& Library) {
    // RegisterExtensionClass throws on a relative path, so writing the key directly is the way to
    // bring such an entry before CreateComObject.
    rtl::TRegistry registry(rtl::HKEY_CURRENT_USER);
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(registry.OpenKey("\\Software\\Classes\\CLSID\\" + ClassID, true));
    registry.WriteString("InprocServer32", Library);
    registry.CloseKey();
}

TEST_F(ExtensionRegistry, WhatIsNotARegisteredLibraryOfTheClassIsNotLoaded) {
    const std::string notALibrary = FRegistry.Folder() + "/not-a-library.so";
    std::ofstream(notALibrary) << "plain text";
    struct Case {
        const char* why;
        std::string classID;
        std::string library;  // "" registers nothing
        rtl::HRESULT code;
    };
    // The code tells the cases apart: an existing file that is no library gives CO_E_ERRORINDLL, a
    // malformed identifier CO_E_CLASSSTRING, and the rest count as a class that is not registered.
    const Case cases[] = {
        {"never registered", SampleClassID, "", rtl::REGDB_E_CLASSNOTREG},
        {"relative name, found along the loader's paths", SampleClassID, "libzelt_sample_extension.so",
         rtl::REGDB_E_CLASSNOTREG},
        {"registered file missing", SampleClassID, FRegistry.Folder() + "/gone.so", rtl::REGDB_E_CLASSNOTREG},
        {"a folder", SampleClassID, FRegistry.Folder(), rtl::REGDB_E_CLASSNOTREG},
        {"not a library", SampleClassID, notALibrary, rtl::CO_E_ERRORINDLL},
        {"the library has no such class", "{00000000-0000-0000-0000-000000000001}", ZELT_SAMPLE_EXTENSION,
         rtl::REGDB_E_CLASSNOTREG},
        {"malformed identifier", "{nope}", "", rtl::CO_E_CLASSSTRING},
    };
    for (const auto& c : cases) {
        if (!c.library.empty()) WriteRegistration(c.classID, c.library);
        try {
            rtl::CreateComObject(c.classID);
            ADD_FAILURE() << c.why << ": created";
        } catch (const rtl::EOleSysError& e) {
            EXPECT_EQ(e.ErrorCode(), c.code) << c.why << ": " << e.Message();
        }
        // Five cases share SampleClassID, so each registration is taken back before the next case;
        // otherwise a leftover entry could decide a later result.
        if (!c.library.empty()) rtl::UnregisterExtensionClass(c.classID);
    }
}

}  // namespace
}  // namespace zelt::test
