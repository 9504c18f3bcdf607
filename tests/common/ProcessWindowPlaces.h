#pragma once
// Test helper: the windows save their places to a settings file of this
// process's own while it lives, removed again at the end, so test programs
// running side by side never move one another's windows.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "foundation/PathUtils.h"
#include "windows/JWindow.h"

class CProcessWindowPlaces {
public:
    explicit CProcessWindowPlaces(const char* name)
        : m_Name("./" + std::string(name) + " " + std::to_string(getpid()) + ".ini"),
          m_pSaved(CJWindow::INIFileName) {
        CJWindow::INIFileName = m_Name.c_str();
    }
    ~CProcessWindowPlaces() {
        char prefs[kMaxPathLength];
        std::error_code ignored;
        if (MakePrefPathName(prefs, sizeof prefs))
            std::filesystem::remove_all(std::string(prefs) + "/INI/" + m_Name.substr(2), ignored);
        CJWindow::INIFileName = m_pSaved;
    }
    CProcessWindowPlaces(const CProcessWindowPlaces&) = delete;
    CProcessWindowPlaces& operator=(const CProcessWindowPlaces&) = delete;

private:
    std::string m_Name;
    const char* m_pSaved;
};
