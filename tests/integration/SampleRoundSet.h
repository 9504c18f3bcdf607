#pragma once
// A round set of one folder of the round list: by default the sample set, the
// rounds of "Rounds/Sample Set/"; in the order of their names, as the active
// round set plays them.

#include <algorithm>
#include <string>
#include <vector>

#include "bricks/BrickLayout.h"
#include "bricks/RoundList.h"
#include "shell/RoundSet.h"

namespace Integration {

struct CSampleRoundSet {
    static constexpr const char* kFolder = "Rounds/Sample Set/";
    static constexpr const char* kDeepRealms = "Rounds/Deep Realms/";     // the standard set's rounds

    void Gather(const char* folder = kFolder) {
        CRoundList& rounds = CRoundList::Instance();
        std::vector<std::string> names;
        for (uint32_t i = 0; i < rounds.GetNumItems(); ++i)
            if (std::string(rounds.GetString(i)).rfind(folder, 0) == 0)
                names.push_back(rounds.GetString(i));
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            m_Set.AddRound(rounds.GetObject(uint32_t(rounds.Find(name.c_str()))));
            m_Names.push_back(name.substr(std::string(folder).size()));
        }
    }

    CRoundSetSeparateFiles      m_Set;
    std::vector<std::string>    m_Names;
};

} // namespace Integration
