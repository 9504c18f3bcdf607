/*
 * Implements the music mixer. It plays one of three mixes (full, medium, ambient) whose songs are
 * indexes into the jukebox's song list, kept in editable mixer data, plus a second stream for a
 * song mixed in over the ambient mix. SwitchToTrack starts a level's song directly when nothing
 * plays, or blends it in with PlayMixed and restarts m_SwitchTimer; while that timer is below the
 * switch time, further switches are only queued. Update runs each frame and advances the blend,
 * applies a queued level, restarts the mix when the stream ends, returns to a pending level after
 * the mixed-in song ends, fades that song out and follows the jukebox volume. A single mixer is
 * made on first use and deleted before the sound device shuts down.
 */
#include "sound/MusicMixer.h"

#include <cmath>
#include <cstddef>

#include "drawing/Font.h"
#include "foundation/JString.h"
#include "objects/FloatProperty.h"
#include "objects/IntProperty.h"
#include "objects/ObjectProperty.h"
#include "sound/JukeBox.h"
#include "sound/SoundDevice.h"
#include "sound/StreamSound.h"

CMusicMixer* g_pMusicMixer = nullptr;

namespace {

// The constructor starts at this level, and SetStartupMixLevel changes it.
CMusicMixerData::CMixLevel s_StartupMixLevel = CMusicMixerData::kAmbient;

// This value marks that no song has been mixed in yet.
const unsigned int kNoSong = 0xFFFFFFFFu;
// Every positive time given to RevertFromMixedInSong fades over this fixed second.
const float kMixedInFadeSeconds = 1.0f;

// Only 0 to 2 pass, the indexes of the three-entry m_SongChanged array.
bool IsLevel(int level) { return level >= 0 && level <= 2; }

int JukeboxVolume() { return CJukeBox::Instance()->GetMusicVolume(); }

} // namespace

// ---------------------------------------------------------------- song property

CMusicMixerSongListProperty::CMusicMixerSongListProperty(const char* name, unsigned offset, unsigned size,
                                                         CEditableFlag editable)
    : CListPropertyABC(name, offset, size, editable, nullptr, nullptr, false) {}

CVirtualArray* CMusicMixerSongListProperty::GetList(const CInstanceData*) const {
    // Instance is called only so that the jukebox, and with it the song list, is built before the
    // list is offered.
    CJukeBox::Instance();
    return &CJukeBox::PlayList;
}

// ---------------------------------------------------------------- mixer data

DEFINE_CLASS_INFO(CMusicMixerData, CObject, 1.0f, false)
void CMusicMixerData::AddProperties() {
    AddProperty2(new CTemplateValueProperty<float>("Num Seconds To Switch", offsetof(CMusicMixerData, m_SecondsToSwitch),
                                                   sizeof(float), nullptr, CProperty::kEditable, 5.0f, nullptr, 0.0f,
                                                   600.0f, 0.1f), __FILE__, __LINE__);
    // Each song property stores an index into the jukebox's song list.
    AddProperty2(new CMusicMixerSongListProperty("Full Mix Song", offsetof(CMusicMixerData, m_FullMixSong),
                                                 sizeof(uint32_t), CProperty::kEditable), __FILE__, __LINE__);
    AddProperty2(new CMusicMixerSongListProperty("Med Mix Song", offsetof(CMusicMixerData, m_MedMixSong),
                                                 sizeof(uint32_t), CProperty::kEditable), __FILE__, __LINE__);
    AddProperty2(new CMusicMixerSongListProperty("Ambient Song", offsetof(CMusicMixerData, m_AmbientSong),
                                                 sizeof(uint32_t), CProperty::kEditable), __FILE__, __LINE__);
    // The last property added, Ambient Song, also answers to this older spelling.
    GetLastProperty()->SetLegacyName("Ambiant Song");
}

CMusicMixerData::CMusicMixerData() {
    InitProperties();
    // A new set is empty; the properties' defaults are what a reset gives.
    m_SecondsToSwitch = 0.0f;
    m_FullMixSong = m_MedMixSong = m_AmbientSong = 0;
}

// ---------------------------------------------------------------- mixer

DEFINE_CLASS_INFO(CMusicMixer, CObject, 1.0f, false)
void CMusicMixer::AddProperties() {
    AddProperty2(new CObjectProperty("Mixer Data", offsetof(CMusicMixer, m_Data), sizeof(CMusicMixerData), nullptr,
                                     CMusicMixerData::SGetClassInfo(), CProperty::kEditable), __FILE__, __LINE__);
    // The debug properties expose the current and queued levels read-only.
    AddProperty2(new CIntProperty("Debug/Cur Song Index", offsetof(CMusicMixer, m_CurrentLevel), sizeof(int32_t),
                                  nullptr, CProperty::kReadOnly, 0, nullptr, 0, 3), __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Debug/Qued Song Index", offsetof(CMusicMixer, m_QueuedLevel), sizeof(int32_t),
                                  nullptr, CProperty::kReadOnly, 0, nullptr, 0, 3), __FILE__, __LINE__);
}

CMusicMixer* CMusicMixer::Instance() {
    if (!g_pMusicMixer) {
        g_pMusicMixer = new CMusicMixer;
        // The mixer is deleted before the sound device shuts down; with no device, this cleanup is
        // never registered.
        if (CSoundDevice* device = CSoundDevice::Instance())
            device->AddPreShutdownCallback(ShutDownSoundMixerCallback);
    }
    return g_pMusicMixer;
}

void CMusicMixer::ShutDownSoundMixerCallback() {
    delete g_pMusicMixer;
    g_pMusicMixer = nullptr;
}

void CMusicMixer::SetStartupMixLevel(CMixLevel level) {
    s_StartupMixLevel = level;
    // If no mixer exists, Instance makes one at the new level; an existing mixer keeps its levels
    // and only has its song-changed flags cleared.
    CMusicMixer* mixer = Instance();
    for (int32_t& changed : mixer->m_SongChanged)
        changed = 0;
}

CMusicMixer::CMusicMixer()
    : m_SwitchTimer(0.0f), m_MixedInFadeDuration(0.0f), m_MixedInFadeElapsed(0.0f), m_CurrentLevel(s_StartupMixLevel),
      m_QueuedLevel(s_StartupMixLevel), m_PendingLevel(CMusicMixerData::kNoLevel), m_SongChanged{0, 0, 0},
      m_pMainStream(new CStreamSound(true)), m_MixedInSong(kNoSong), m_pMixedInStream(new CStreamSound(true)),
      m_MasterCopy(0), m_MasterCopyTaken(0) {
    InitProperties();
    m_CurrentLevel = m_QueuedLevel = s_StartupMixLevel;
}

// The mixer owns both streams.
CMusicMixer::~CMusicMixer() {
    delete m_pMainStream;
    delete m_pMixedInStream;
    FreeProperties();
}

bool CMusicMixer::SongPath(uint32_t song, CJString* path) {
    const CSoundFileList& list = CJukeBox::PlayList;
    // Any out-of-range index, kNoSong included, returns false and leaves the path unchanged.
    if (song >= list.GetNumItems())
        return false;
    *path = list.GetFullPathNameFromPartialPathName(list.GetFilePartialPathName(song));
    return true;
}

uint32_t CMusicMixer::GetSongIndexFromTrackIndex(CMixLevel level) const {
    switch (level) {
    case CMusicMixerData::kFullMix:   return m_Data.m_FullMixSong;
    case CMusicMixerData::kMediumMix: return m_Data.m_MedMixSong;
    case CMusicMixerData::kAmbient:   return m_Data.m_AmbientSong;
    // An unknown level gives 0, the list's first song.
    default:                          return 0;
    }
}

void CMusicMixer::SetTrackToSongIndex(CMixLevel level, uint32_t song) {
    uint32_t* slot = level == CMusicMixerData::kFullMix     ? &m_Data.m_FullMixSong
                     : level == CMusicMixerData::kMediumMix ? &m_Data.m_MedMixSong
                     : level == CMusicMixerData::kAmbient   ? &m_Data.m_AmbientSong
                                                            : nullptr;
    if (!slot)
        return;
    // A real change of index raises the flag, so SwitchToTrack restarts the song instead of
    // treating it as already playing; setting the same index clears the flag.
    m_SongChanged[level] = *slot != song;
    *slot = song;
}

void CMusicMixer::SetMusicMixerData(const CMusicMixerData* data) {
    SetTrackToSongIndex(CMusicMixerData::kFullMix, data->m_FullMixSong);
    SetTrackToSongIndex(CMusicMixerData::kMediumMix, data->m_MedMixSong);
    SetTrackToSongIndex(CMusicMixerData::kAmbient, data->m_AmbientSong);
    m_Data.m_SecondsToSwitch = data->m_SecondsToSwitch;
    // The current level is reapplied so that a changed song takes effect, subject to the switch
    // timer.
    SwitchToTrack(GetCurTrak());
}

bool CMusicMixer::PlaySongDirectly(uint32_t song) {
    CJString path;
    if (SongPath(song, &path))
        m_pMainStream->Play(path.GetCharPtr(), 0, true);
    // The timer is set to the full switch time, so the next switch is not queued; it is set even
    // when the index gives no path and nothing plays.
    m_SwitchTimer = m_Data.m_SecondsToSwitch;
    return true;
}

bool CMusicMixer::SwitchToTrack(CMixLevel level) {
    if (!CJukeBox::PlayList.GetNumItems() || !IsLevel(level))
        return false;
    // While a mixed-in song plays only the ambient mix is allowed; the wanted level waits in
    // m_PendingLevel until Update sees that song end.
    if (m_pMixedInStream->IsPlaying() && level != CMusicMixerData::kAmbient) {
        m_PendingLevel = level;
        level = CMusicMixerData::kAmbient;
    }
    // Inside a blend the level is only queued; with a switch time of 5 s, a switch 2 s after the
    // last one is applied by Update 3 s later.
    if (m_SwitchTimer < m_Data.m_SecondsToSwitch) {
        m_QueuedLevel = level;
        return true;
    }
    const uint32_t song = GetSongIndexFromTrackIndex(level);
    m_pMainStream->SetVolume(JukeboxVolume());
    bool direct = !m_pMainStream->IsPlaying();
    if (!direct) {
        // When the level has the same unchanged song, the call returns false if nothing is queued;
        // otherwise it falls through and records the level without restarting.
        if (GetSongIndexFromTrackIndex(GetCurTrak()) == song && !m_SongChanged[level]) {
            if (m_QueuedLevel == m_CurrentLevel)
                return false;
        } else {
            CJString path;
            // A new mix of the set is read in step with the playing one; a changed song from its start.
            if (SongPath(song, &path) && m_pMainStream->PlayMixed(path.GetCharPtr(), 1.0f, m_SongChanged[level] != 0)) {
                m_SongChanged[level] = 0;
                m_SwitchTimer = 0.0f;
            } else {
                m_pMainStream->Stop();
                direct = true;
            }
        }
    }
    if (direct)
        PlaySongDirectly(song);
    // Setting both levels to the same value also empties the queue.
    m_CurrentLevel = m_QueuedLevel = level;
    return true;
}

void CMusicMixer::Update(float dt) {
    // Both streams are updated first so that the IsPlaying tests below are current.
    m_pMainStream->Update();
    m_pMixedInStream->Update();

    if (IsLevel(m_PendingLevel)) {
        if (!m_pMixedInStream->IsPlaying()) {
            const CMixLevel pending = CMixLevel(m_PendingLevel);
            m_PendingLevel = CMusicMixerData::kNoLevel;
            // The pending level is cleared before the switch so that this branch runs only once
            // per pending level.
            SwitchToTrack(pending);
        } else if (m_MixedInFadeDuration > 0.0f) {
            m_MixedInFadeElapsed += dt;
            if (m_MixedInFadeElapsed > m_MixedInFadeDuration) {
                m_pMixedInStream->Stop();
            } else {
                const int j = JukeboxVolume();
                const float t = m_MixedInFadeElapsed / m_MixedInFadeDuration;
                // The volume falls linearly from the music volume to -3333; with j = -1000 and t =
                // 0.5 it is -1000 - round(1166.5) = -2167.
                m_pMixedInStream->SetVolume(j - int(std::round(float(j + 3333) * t)));
            }
        }
    }

    // With no songs there is nothing to blend, switch or restart.
    if (!CJukeBox::PlayList.GetNumItems())
        return;
    const float before = m_SwitchTimer;
    m_SwitchTimer += dt;
    if (before < m_Data.m_SecondsToSwitch) {
        // The blend ratio falls from 1 toward 0 using the time before this frame; with 5 s, 2 s in
        // gives 0.6. A switch time of 0 never enters this branch, so the division never sees zero.
        m_pMainStream->SetSecondBufferRatio(1.0f - before / m_Data.m_SecondsToSwitch);
        if (m_SwitchTimer >= m_Data.m_SecondsToSwitch)
            m_pMainStream->StopSecondBuffer();
    } else if (m_QueuedLevel != m_CurrentLevel) {
        SwitchToTrack(CMixLevel(m_QueuedLevel));
    }
    if (!m_pMainStream->IsPlaying()) {
        // When the stream has ended, the timer is forced to the switch time so that the current
        // level restarts at once instead of being queued.
        m_SwitchTimer = m_Data.m_SecondsToSwitch;
        SwitchToTrack(GetCurTrak());
    }

    const CSoundDevice* device = CSoundDevice::Instance();
    const int master = device ? device->GetMasterVolume() : 0;
    // The first update only records the master volume; afterwards a change in it or in the music
    // volume sends the music volume to both streams.
    if (!m_MasterCopyTaken) {
        m_MasterCopy = master;
        m_MasterCopyTaken = 1;
    }
    const int volume = JukeboxVolume();
    if (volume != m_pMainStream->GetVolume() || master != m_MasterCopy) {
        m_MasterCopy = master;
        m_pMainStream->SetVolume(volume);
        m_pMixedInStream->SetVolume(volume);
    }
}

void CMusicMixer::MixInSongAndPlayAmbientTrack(uint32_t song) {
    // A repeat call for the song already mixed in and playing does nothing.
    if (song == m_MixedInSong && m_pMixedInStream->IsPlaying())
        return;
    // The queued level is kept as pending so that Update returns to it after the mixed-in song,
    // while the main stream moves to ambient.
    m_PendingLevel = m_QueuedLevel;
    SwitchToTrack(CMusicMixerData::kAmbient);
    CJString path;
    if (SongPath(song, &path)) {
        m_pMixedInStream->SetVolume(JukeboxVolume());
        m_pMixedInStream->Play(path.GetCharPtr(), 0, false);
    }
    m_MixedInSong = song;
    // A newly mixed-in song starts with no fade-out scheduled.
    m_MixedInFadeDuration = 0.0f;
}

void CMusicMixer::RevertFromMixedInSong(float seconds) {
    // A time of zero or less stops the mixed-in song at once instead of fading it.
    if (seconds > 0.0f) {
        m_MixedInFadeElapsed = 0.0f;
        m_MixedInFadeDuration = kMixedInFadeSeconds;
    } else {
        m_pMixedInStream->Stop();
    }
}

void CMusicMixer::Stop() {
    // Both buffers of the main stream are stopped, the blend's second buffer first; the mixed-in
    // stream is left alone.
    m_pMainStream->StopSecondBuffer();
    m_pMainStream->Stop();
}

// Fills up to max lines and returns how many were written; nine fixed lines come first and the
// tenth only when max allows, so max 4 gives the title and the three song names.
uint32_t CMusicMixer::GetDebugInfoLines(CJString* lines, uint32_t max) const {
    const CSoundFileList& list = CJukeBox::PlayList;
    auto songName = [&](CMixLevel level) {
        const uint32_t song = GetSongIndexFromTrackIndex(level);
        // A song index past the end of the list shows as an empty name.
        return song < list.GetNumItems() ? list.GetFilePartialPathName(song) : "";
    };
    CJString all[9];
    all[0] = "Music Mixer";
    all[1].Format("Full: %s", songName(CMusicMixerData::kFullMix));
    all[2].Format("Medium: %s", songName(CMusicMixerData::kMediumMix));
    all[3].Format("Ambient: %s", songName(CMusicMixerData::kAmbient));
    all[4].Format("Cur Track Index: %d", int(m_CurrentLevel));
    all[5].Format("Qued Track Index: %d", int(m_QueuedLevel));
    all[6].Format("Seconds To Switch: %f", double(m_Data.m_SecondsToSwitch));
    all[7].Format("Seconds Passed: %f", double(m_SwitchTimer));
    all[8].Format("Time To Fade Out Mixin: %f", double(m_MixedInFadeDuration));
    uint32_t n = 0;
    for (; n < 9 && n < max; ++n)
        lines[n] = all[n];
    if (n < max) {
        lines[n].Format("Mixin Fade Seconds Passed: %f", double(m_MixedInFadeElapsed));
        ++n;
    }
    return n;
}

void CMusicMixer::DrawDebugInfo(CFrameInterface* surface, CFont* font, int x, int y) const {
    if (!surface || !font)
        return;
    CJString lines[10];
    const uint32_t count = GetDebugInfoLines(lines, 10);
    const int height = int(font->GetHeight());
    // Each line is printed one font height below the one before.
    for (uint32_t i = 0; i < count; ++i, y += height)
        font->Print(surface, x, y, lines[i]);
}
