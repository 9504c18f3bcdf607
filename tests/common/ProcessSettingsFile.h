#pragma once
// Test helper: the game's settings file ("ConfigFile") is one of this
// process's own while it lives, removed again at the end, so test programs
// running side by side never read one another's settings.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "foundation/PathUtils.h"
#include "foundation/Settings.h"

class CProcessSettingsFile {
public:
    explicit CProcessSettingsFile(const char* name)
        : m_Name("./" + std::string(name) + " " + std::to_string(getpid()) + ".CFG"),
          m_Saved(ConfigFile.GetFileName()) {
        Remove();                                       // a file a killed run of this process id left
        ConfigFile.SetFileName(m_Name.c_str());
    }
    ~CProcessSettingsFile() {
        Remove();
        ConfigFile.SetFileName(m_Saved.c_str());
    }
    CProcessSettingsFile(const CProcessSettingsFile&) = delete;
    CProcessSettingsFile& operator=(const CProcessSettingsFile&) = delete;

private:
    void Remove() const {
        char prefs[kMaxPathLength];
        std::error_code ignored;
        if (MakePrefPathName(prefs, sizeof prefs))
            std::filesystem::remove_all(std::string(prefs) + "/INI/" + m_Name.substr(2), ignored);
    }

    std::string m_Name;
    std::string m_Saved;
};
