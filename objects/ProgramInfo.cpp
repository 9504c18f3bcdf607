/*
 * Supplies the version texts, the product information and the channel settings. Version strings
 * are built from fixed constants and the translated words "Version" and "Build".
 * CProductInfo::Instance finds the "Product Info" general object by name, caches its index until
 * ForgetLookUp, and falls back to a default object that is reset on each call. The channel config
 * is a function-local static, made on first use.
 */
#include "objects/ProgramInfo.h"

#include <cstddef>

#include "foundation/LocalizedText.h"
#include "foundation/Settings.h"
#include "objects/GeneralObjectArray.h"
#include "objects/StringProperty.h"

CTranslatedJString VersionString("Version", "As in \"Mib Demo VERSION 1.0 Build 345\"");
CTranslatedJString BuildString("Build", "As in \"Mib Demo Version 1.0 BUILD 345\"");

namespace {

const char kProgramName[] = "Brixelon Deep Realms";
const char kVersionNumber[] = "1.2";
// Holds the date and time at which this source file was compiled.
const char kCompiledTime[] = __DATE__ " " __TIME__;

// Index of "Product Info" in the general objects: not looked up yet, or absent.
const int kProductInfoNotLookedUp = -2;
// Find's result is cached here, including an absent result, until ForgetLookUp restores the
// not-looked-up value.
int s_ProductInfoIndex = kProductInfoNotLookedUp;

} // namespace

// ---------------------------------------------------------------------------
// CVersion

const char* CVersion::GetProgramNameString() {
    return kProgramName;
}

void CVersion::GetProgramNameString(CJString* out) {
    *out = kProgramName;
}

// Built by concatenation, since a translated word may be 16-bit text.
void CVersion::GetVersionNumerString(CJString* out) {
    CJString number;
    // The leading space separates the number from the translated word: build 33 gives " 33", so
    // the whole text reads "1.2 Build 33" in English.
    number.Format(" %d", GetBuildNumber());
    *out = kVersionNumber;
    *out += ' ';
    *out += BuildString;
    *out += number;
}

void CVersion::GetVersionNumerWithProgramNameString(CJString* out) {
    CJString number;
    // The result has the form "<program name> Version 1.2 Build 33".
    GetVersionNumerString(&number);
    *out = kProgramName;
    *out += ' ';
    *out += VersionString;
    *out += ' ';
    *out += number;
}

void CVersion::GetCompiledTimeString(CJString* out) {
    *out = kCompiledTime;
}

// ---------------------------------------------------------------------------
// CProductInfo

DEFINE_CLASS_INFO(CProductInfo, CObject, 1.0f, false)

void CProductInfo::AddProperties() {
    AddProperty2(new CJStringProperty("Default Level Name", offsetof(CProductInfo, m_DefaultLevelName),
                                      sizeof(CJString), static_cast<CJString*>(nullptr), CProperty::kEditable,
                                      "Brixelon Deep Realms Standard", nullptr),
                 __FILE__, __LINE__);
}

CProductInfo& CProductInfo::Instance() {
    CGeneralObjectArray& general = CGeneralObjectArray::Instance();
    if (s_ProductInfoIndex == kProductInfoNotLookedUp)
        s_ProductInfoIndex = general.Find("Product Info");
    // An item of another class, or one that fails to load, is no product
    // information: the defaults serve instead.
    if (s_ProductInfoIndex >= 0) {
        // TemplateSafeCast yields null for an object of another class, which then falls through to
        // the default.
        if (CProductInfo* info = TemplateSafeCast<CProductInfo>(general.GetObject(uint32_t(s_ProductInfoIndex))))
            return *info;
    }
    static CProductInfo s_Default;
    // Resetting on every call discards any change an earlier caller made through the shared
    // reference.
    s_Default.ResetToDefault();
    return s_Default;
}

void CProductInfo::ForgetLookUp() {
    s_ProductInfoIndex = kProductInfoNotLookedUp;
}

// ---------------------------------------------------------------------------
// CChannelConfig

CConfigFile& CChannelConfig::Instance() {
    // The file and section names are fixed, and the object lives until program exit.
    static CConfigFile s_Channel("Data2.dat", "Channel");
    return s_Channel;
}
