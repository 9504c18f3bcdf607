#pragma once
// What program and version this is: the version texts the menus show, the
// product information carried by the data ("Product Info" among the general
// objects, with a built-in default), and the channel settings of "Data2.dat".

#include "foundation/JString.h"
#include "objects/Object.h"

class CConfigFile;
class CTranslatedJString;

extern CTranslatedJString VersionString;                        // "Version", translated
extern CTranslatedJString BuildString;                          // "Build", translated

// The program's name, version, build number and build time.
class CVersion {
public:
    static int              GetBuildNumber()                    { return 33; }
    static int              GetMinBuildNumberCanTalkTo()        { return 0; }
    static const char*      GetProgramNameString();             // "Brixelon Deep Realms"
    static void             GetProgramNameString(CJString* out);
    static void             GetVersionNumerString(CJString* out);   // "1.2 Build 33", "Build" translated
    static void             GetVersionNumerWithProgramNameString(CJString* out);  // name, "Version", then the above
    static void             GetCompiledTimeString(CJString* out);   // "Feb 17 2006 14:47:26" form
};

// Product details a data set may override: the general object "Product Info".
class CProductInfo : public CObject {
    DECLARE_CLASS_INFO(CProductInfo)
public:
                            CProductInfo()                      { InitProperties(); }
                            ~CProductInfo() override            { FreeProperties(); }

    // The general object "Product Info" when the data has one of this class,
    // else a built-in object reset to the defaults on every call. The item is
    // looked up once per run.
    static CProductInfo&    Instance();
    static void             ForgetLookUp();                     // the next Instance looks the item up again

    const CJString&         GetDefaultLevelName() const         { return m_DefaultLevelName; }

private:
    CJString                m_DefaultLevelName;                 // "Default Level Name": the round set a new player starts with
};

// The section "Channel" of "Data2.dat": menu texts and addresses of a distribution.
class CChannelConfig {
public:
    static CConfigFile&     Instance();                         // made on first call
};
