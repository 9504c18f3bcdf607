#pragma once
// Music that follows the action: a song set names a full, a medium and an
// ambient mix of one song, and the mixer cross-fades between them by blending
// the new mix into the playing one, read from the same position so the mixes
// stay in step. A whole song can be laid over the ambient mix for a while and
// the mixer then returns to the level asked for meanwhile. Songs are named by
// their index in the jukebox's play list; the volume is the jukebox's.

#include <cstdint>

#include "objects/ListProperty.h"
#include "objects/Object.h"

class CFont;
class CFrameInterface;
class CJString;
class CStreamSound;

// A song of the jukebox's play list, written by name.
class CMusicMixerSongListProperty : public CListPropertyABC {
public:
                            CMusicMixerSongListProperty(const char* name, unsigned offset, unsigned size,
                                                        CEditableFlag editable);
    explicit                CMusicMixerSongListProperty(const CMusicMixerSongListProperty* other)
                                : CListPropertyABC(other) {}

    CProperty*              Clone() const override              { return new CMusicMixerSongListProperty(this); }
    CVirtualArray*          GetList(const CInstanceData* data) const override;  // makes the jukebox when needed
};

// One song set and its cross-fade time; every background theme carries one.
class CMusicMixerData : public CObject {
    DECLARE_CLASS_INFO(CMusicMixerData)
public:
    enum CMixLevel { kFullMix = 0, kMediumMix = 1, kAmbient = 2, kNoLevel = 3 };

                            CMusicMixerData();                  // every field 0; the defaults are reset values
                            ~CMusicMixerData() override         { FreeProperties(); }

    float                   m_SecondsToSwitch;                  // "Num Seconds To Switch"
    uint32_t                m_FullMixSong;                      // "Full Mix Song"
    uint32_t                m_MedMixSong;                       // "Med Mix Song"
    uint32_t                m_AmbientSong;                      // "Ambient Song"
};

class CMusicMixer : public CObject {
    DECLARE_CLASS_INFO(CMusicMixer)
public:
    typedef CMusicMixerData::CMixLevel CMixLevel;

    static CMusicMixer*     Instance();                         // made on first use
    static void             ShutDownSoundMixerCallback();
    static void             SetStartupMixLevel(CMixLevel level);

                            CMusicMixer();
                            ~CMusicMixer() override;            // stops and deletes both streams

    void                    SetMusicMixerData(const CMusicMixerData* data);
    void                    SetTrackToSongIndex(CMixLevel level, uint32_t song);
    bool                    SwitchToTrack(CMixLevel level);     // false: nothing to do, or no songs
    void                    Update(float dt);                   // once per game update
    void                    MixInSongAndPlayAmbientTrack(uint32_t song);
    void                    RevertFromMixedInSong(float seconds);   // a 1 s fade-out when seconds > 0
    void                    Stop();

    CMixLevel               GetCurTrak() const                  { return CMixLevel(m_CurrentLevel); }
    CMixLevel               GetQueuedTrack() const              { return CMixLevel(m_QueuedLevel); }
    CMixLevel               GetPendingTrack() const             { return CMixLevel(m_PendingLevel); }
    uint32_t                GetSongIndexFromTrackIndex(CMixLevel level) const;  // 0 outside 0..2
    float                   GetSwitchTimer() const              { return m_SwitchTimer; }
    float                   GetSecondsToSwitch() const          { return m_Data.m_SecondsToSwitch; }
    CStreamSound*           GetMainStream() const               { return m_pMainStream; }
    CStreamSound*           GetMixedInStream() const            { return m_pMixedInStream; }
    uint32_t                GetDebugInfoLines(CJString* lines, uint32_t max) const;  // the debug display's lines
    void                    DrawDebugInfo(CFrameInterface* surface, CFont* font, int x, int y) const;  // a line per font height

private:
    bool                    PlaySongDirectly(uint32_t song);
    static bool             SongPath(uint32_t song, CJString* path);

    float                   m_SwitchTimer;
    float                   m_MixedInFadeDuration;
    float                   m_MixedInFadeElapsed;
    CMusicMixerData         m_Data;                             // "Mixer Data"
    int32_t                 m_CurrentLevel;                     // "Debug/Cur Song Index"
    int32_t                 m_QueuedLevel;                      // "Debug/Qued Song Index"
    int32_t                 m_PendingLevel;                     // 3: none
    int32_t                 m_SongChanged[3];
    CStreamSound*           m_pMainStream;                      // owned; the current mix, looped
    uint32_t                m_MixedInSong;                      // -1: none
    CStreamSound*           m_pMixedInStream;                   // owned; played once
    int32_t                 m_MasterCopy;                       // the master volume at the last follow-up
    int32_t                 m_MasterCopyTaken;
};

extern CMusicMixer* g_pMusicMixer;
