#pragma once
// The main menu left to itself for a long time, as an idle player leaves it:
// the real main loop turns (events, the due update, the frame) on a
// performance counter and a millisecond clock that move a sixtieth of a second
// a turn, while the pointer rests on another menu button every 10 s (so the
// pattern behind the menu changes) and clicks empty space every 2 s (so balls
// are launched from the pattern's teleporters, the oldest going past eight).
// Every 1,000 frames the process's resident memory, its open descriptors and
// the pieces the memory pools hand out are read; at each pattern change the
// descriptors and the pieces are read again. The copies the sound list keeps
// for overlapping plays are counted apart: they are used again and stop at the
// sound device's limit, so they rise to what the busiest moment needed. The test and the release
// benchmark run the same soak for different lengths.

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "foundation/MemoryPool.h"
#include "foundation/Platform.h"
#include "framework/SpriteList.h"
#include "playfield/Playfield.h"
#include "shell/Brixelon.h"
#include "shell/Entry.h"
#include "shell/MainMenu.h"
#include "sound/SoundList.h"
#include "tests/common/FrameClock.h"
#include "tests/common/PushedEvents.h"

namespace Integration {

// The process's resident memory in bytes (/proc/self/statm's second field).
inline uint64_t ResidentBytes() {
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    unsigned long long size = 0, resident = 0;
    const int read = std::fscanf(statm, "%llu %llu", &size, &resident);
    std::fclose(statm);
    return read == 2 ? resident * uint64_t(sysconf(_SC_PAGESIZE)) : 0;
}

// The descriptors the process holds open (the listing's own one left out).
inline uint32_t OpenDescriptors() {
    DIR* folder = opendir("/proc/self/fd");
    if (!folder)
        return 0;
    uint32_t count = 0;
    while (const dirent* entry = readdir(folder))
        if (entry->d_name[0] != '.')
            ++count;
    closedir(folder);
    return count - 1;
}

// The pieces every size-class pool has handed out and not yet taken back.
inline uint64_t LivePooledPieces() {
    const CMemoryPoolArray* pools = CMemoryPoolArray::Instance();
    uint64_t live = 0;
    for (uint32_t i = 0; i < pools->GetPoolCount(); ++i)
        live += pools->GetPool(i).GetPiecesInUse();
    return live;
}

class CAttractSoak {
public:
    static constexpr uint64_t kFramesPerSecond = 60;
    static constexpr uint64_t kButtonEvery = 10 * kFramesPerSecond;
    static constexpr uint64_t kClickEvery = 2 * kFramesPerSecond;
    static constexpr uint64_t kSampleEvery = 1000;

    struct CSample {
        uint64_t    m_Frame;
        uint64_t    m_ResidentBytes;
        uint32_t    m_OpenDescriptors;
        uint64_t    m_LivePieces;
    };
    struct CPatternChange {
        uint64_t    m_Frame;
        uint32_t    m_Round;
        uint32_t    m_OpenDescriptors;
        uint64_t    m_LivePieces;       // the sound copies left out
        uint32_t    m_SoundCopies;
    };

    // The game in main-menu mode, its menu live; while the soak lives the
    // counter and the millisecond clock are its own.
    explicit CAttractSoak(CBrixelon* game) : m_pGame(game) {
        // Counts of a sixtieth of a second: each turn is exactly one update.
        s_Counter = GetPerformanceCounter() * int64_t(kFramesPerSecond) / GetPerformanceFrequency() + 60;
        m_PreviousCounter = SetPerformanceCounterSource(ReadCounter, int64_t(kFramesPerSecond));
        m_pClock = new CFrameClock;
        // The first turn takes up the time since the game's last turn; the
        // menu's start-up delay, which ignores the button under the pointer,
        // is over before the driver's first rest.
        for (uint64_t i = 0; i < kFramesPerSecond / 2; ++i)
            Turn();
        FindPlaces();
        m_Round = m_pGame->GetPlayfield()->GetMenuRoundIndex();
    }
    ~CAttractSoak() {
        delete m_pClock;
        SetPerformanceCounterSource(m_PreviousCounter);
    }
    CAttractSoak(const CAttractSoak&) = delete;
    CAttractSoak& operator=(const CAttractSoak&) = delete;

    // The places the driver uses: the middle of each button that names a
    // pattern and points of empty space (no child there, the invisible hot
    // areas included); false when the menu is not there to read them from.
    bool HasPlaces() const { return !m_Buttons.empty() && !m_EmptySpace.empty(); }

    // Plays the frames, each turn's wall time kept when asked.
    void Run(uint64_t frames, bool timeTurns = false) {
        if (timeTurns)
            m_TurnSeconds.reserve(m_TurnSeconds.size() + frames);
        for (uint64_t i = 0; i < frames && HasPlaces(); ++i) {
            PushDriverEvents(m_Frame);
            if (timeTurns) {
                const auto start = std::chrono::steady_clock::now();
                Turn();
                m_TurnSeconds.push_back(
                    float(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()));
            } else {
                Turn();
            }
            ++m_Frame;
            const uint32_t round = m_pGame->GetPlayfield()->GetMenuRoundIndex();
            if (round != m_Round) {
                m_Round = round;
                const uint32_t copies = SoundList.GetNumCopies();
                m_Changes.push_back({m_Frame, round, OpenDescriptors(), LivePooledPieces() - copies, copies});
            }
            if (m_Frame % kSampleEvery == 0)
                m_Samples.push_back({m_Frame, ResidentBytes(), OpenDescriptors(), LivePooledPieces()});
        }
    }

    uint64_t                            GetFrames() const       { return m_Frame; }
    const std::vector<CSample>&         GetSamples() const      { return m_Samples; }
    const std::vector<CPatternChange>&  GetChanges() const      { return m_Changes; }
    const std::vector<float>&           GetTurnSeconds() const  { return m_TurnSeconds; }
    uint64_t                            GetClicks() const { return m_Clicks; }
    uint32_t                            GetMostBalls() const    { return m_MostBalls; }

    // Max minus min of the resident memory sampled from the frame on.
    uint64_t ResidentSpreadFrom(uint64_t frame) const {
        uint64_t most = 0, least = UINT64_MAX;
        for (const CSample& sample : m_Samples)
            if (sample.m_Frame >= frame) {
                most = sample.m_ResidentBytes > most ? sample.m_ResidentBytes : most;
                least = sample.m_ResidentBytes < least ? sample.m_ResidentBytes : least;
            }
        return most >= least ? most - least : 0;
    }

    // The pattern changes from the given frame on that do not come back to
    // the same counts, one a line ("" when all do): the descriptors those of
    // the first of these changes, the pooled pieces (the sound copies left
    // out) those of the first of them to the same pattern. Before that frame
    // the start-up's last files are still closing and patterns and what they
    // load are still met for the first time: a brick style's sequences, a sound.
    std::string ChangesThatDiffer(uint64_t fromFrame) const {
        std::map<uint32_t, CPatternChange> first;
        const CPatternChange* opening = nullptr;
        std::string differ;
        for (const CPatternChange& change : m_Changes) {
            if (change.m_Frame < fromFrame)
                continue;
            if (!opening)
                opening = &change;
            if (change.m_OpenDescriptors != opening->m_OpenDescriptors)
                differ += "frame " + std::to_string(change.m_Frame) + ": " +
                          std::to_string(change.m_OpenDescriptors) + " descriptors, " +
                          std::to_string(opening->m_OpenDescriptors) + " at frame " +
                          std::to_string(opening->m_Frame) + "\n";
            auto found = first.find(change.m_Round);
            if (found == first.end()) {
                first[change.m_Round] = change;
                continue;
            }
            const CPatternChange& was = found->second;
            if (change.m_LivePieces != was.m_LivePieces)
                differ += "frame " + std::to_string(change.m_Frame) + ", round " + std::to_string(change.m_Round) +
                          ": " + std::to_string(change.m_LivePieces) + " pooled pieces, " +
                          std::to_string(was.m_LivePieces) + " at frame " + std::to_string(was.m_Frame) + "\n";
        }
        return differ;
    }

    // The pattern changes as a table.
    std::string ChangeTable() const {
        std::string text = "frame round descriptors pooled_pieces sound_copies\n";
        for (const CPatternChange& change : m_Changes)
            text += std::to_string(change.m_Frame) + " " + std::to_string(change.m_Round) + " " +
                    std::to_string(change.m_OpenDescriptors) + " " + std::to_string(change.m_LivePieces) + " " +
                    std::to_string(change.m_SoundCopies) + "\n";
        return text;
    }
    // The most sound copies seen at a pattern change.
    uint32_t GetMostSoundCopies() const {
        uint32_t most = 0;
        for (const CPatternChange& change : m_Changes)
            most = change.m_SoundCopies > most ? change.m_SoundCopies : most;
        return most;
    }

    // The samples as a table, for a failure's message or the benchmark's log.
    std::string Table() const {
        std::string text = "frame resident_kb descriptors pooled_pieces\n";
        for (const CSample& sample : m_Samples)
            text += std::to_string(sample.m_Frame) + " " + std::to_string(sample.m_ResidentBytes / 1024) + " " +
                    std::to_string(sample.m_OpenDescriptors) + " " + std::to_string(sample.m_LivePieces) + "\n";
        return text;
    }

private:
    static int64_t ReadCounter() { return s_Counter; }

    void Turn() {
        ++s_Counter;
        CFrameClock::Advance();
        RunMainLoopTurn();
        const uint32_t balls = m_pGame->GetPlayfield()->GetBallList()->GetNum();
        m_MostBalls = balls > m_MostBalls ? balls : m_MostBalls;
    }

    void FindPlaces() {
        const CBrixelonMainMenu* menu = CBrixelonMainMenu::GetLive();
        if (!menu)
            return;
        const CJButton* buttons[] = {menu->GetPlayButton(),    menu->GetHighScoresButton(), menu->GetOtherGamesButton(),
                                     menu->GetEditButton(),    menu->GetOptionsButton(),    menu->GetExitButton(),
                                     menu->GetLogoButton()};
        for (const CJButton* button : buttons) {
            if (!button || !menu->GetPatternName(button))
                continue;
            const CRect& at = button->GetScreenRect();
            m_Buttons.push_back(CPoint((at.left + at.right) / 2, (at.top + at.bottom) / 2));
        }
        // Spread over the page, away from the column of buttons.
        const CPoint candidates[] = {CPoint(120, 140), CPoint(680, 150), CPoint(640, 430), CPoint(160, 400),
                                     CPoint(400, 60),  CPoint(260, 250), CPoint(560, 300), CPoint(400, 520)};
        for (const CPoint& candidate : candidates) {
            const CPoint local(candidate.x - menu->GetScreenRect().left, candidate.y - menu->GetScreenRect().top);
            if (!menu->GetChildAtPoint(&local))
                m_EmptySpace.push_back(candidate);
        }
    }

    // Before the frame: a new button to rest on every 10 s; between, a click
    // on empty space every 2 s, let go two frames later.
    void PushDriverEvents(uint64_t frame) {
        if (frame % kButtonEvery == 0) {
            const CPoint& at = m_Buttons[(frame / kButtonEvery) % m_Buttons.size()];
            PushMotion(uint16_t(at.x), uint16_t(at.y));
        } else if (frame % kClickEvery == 0) {
            const CPoint& at = m_EmptySpace[(frame / kClickEvery) % m_EmptySpace.size()];
            PushMotion(uint16_t(at.x), uint16_t(at.y));
            PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, uint16_t(at.x), uint16_t(at.y));
            ++m_Clicks;
        } else if (frame % kClickEvery == 2 && frame % kButtonEvery != 2) {
            const CPoint& at = m_EmptySpace[(frame / kClickEvery) % m_EmptySpace.size()];
            PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, uint16_t(at.x), uint16_t(at.y));
        }
    }

    static inline int64_t       s_Counter = 0;

    CBrixelon*                  m_pGame;
    PerformanceCounterSource    m_PreviousCounter = nullptr;
    CFrameClock*                m_pClock = nullptr;
    uint64_t                    m_Frame = 0;
    uint32_t                    m_Round = 0;
    uint64_t                    m_Clicks = 0;
    uint32_t                    m_MostBalls = 0;
    std::vector<CPoint>         m_Buttons;
    std::vector<CPoint>         m_EmptySpace;
    std::vector<CSample>        m_Samples;
    std::vector<CPatternChange> m_Changes;
    std::vector<float>          m_TurnSeconds;
};

} // namespace Integration
