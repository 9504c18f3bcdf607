/*
 * Shows a rotating series of advertisement pictures in the scoreboard's box. The pictures come
 * from a channel image file, from numbered channel settings and from frame-list entries whose name
 * contains "Advertisement", each centred into a kWidth by kHeight frame. Update counts down the
 * time for each picture; ForceRotation moves to the next picture and starts a transition that
 * decays from 1 to 0, and the box is invalidated only when a visible step changes. While a
 * transition runs, Draw splits the box into kStrips vertical strips, each showing the previous and
 * current pictures squeezed on either side of a fold and darkened.
 */
#include "shell/ScoreboardAdvertisement.h"

#include <cmath>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

#include "drawing/BlitTypes.h"
#include "foundation/File.h"
#include "foundation/JString.h"
#include "foundation/Platform.h"
#include "foundation/Settings.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "images/ImageFileHandler.h"
#include "objects/ProgramInfo.h"
#include "shell/Brixelon.h"
#include "shell/ScoreBoardLayout.h"

// Set only by the first object constructed while it is null, and cleared only when that same
// object is destroyed.
CScoreboardAdvertisement* CScoreboardAdvertisement::s_pInstance = nullptr;

namespace {

const char kChannelImage[] = "ChannelB.jpg";
const char kAdditionalKey[] = "Additional Advertisement ";
const char kSkipKey[] = "Name Of Advertisement To Skip ";
// The skip settings are numbered from 1 to 4.
const uint32_t kSkipNames = 4;

float Clamp01(float value) {
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

// For example, 0.5 gives lround(127.5) = 128, and values outside 0 to 1 are clamped first.
uint8_t Alpha(float amount) {
    return uint8_t(std::lround(Clamp01(amount) * 255.0f));
}

CJString ChannelValue(const char* key) {
    CJString value;
    CChannelConfig::Instance().GetString(key, &value);
    return value;
}

// A picture is read only from a plain file: a name from the channel settings
// that leads to a device, a pipe or a folder would wait for ever on its
// reader. (A name that is not there as written may still be found ignoring case.)
bool LoadPicture(CFrame* image, const char* path) {
    // When stat fails, as for a name that exists only in another case, loading is still tried. A
    // picture that loads with zero width counts as a failure.
    struct stat status;
    if (stat(path, &status) == 0 && !S_ISREG(status.st_mode))
        return false;
    return CJPEGFileIO::LoadJPEG(image, path, kFileNativePath) && image->GetWidth();
}

// The part of a list name after its last folder.
const char* FileNamePart(const char* name) {
    // For example, "ads/Advertisement1" gives "Advertisement1", and a name with no slash is
    // returned whole.
    const char* slash = strrchr(name, '/');
    return slash ? slash + 1 : name;
}

} // namespace

CScoreboardAdvertisement::CStripTurn CScoreboardAdvertisement::GetStripTurn(uint32_t style, float transition,
                                                                            uint32_t strip) {
    const float u = 1.0f - transition;
    float turn;
    switch (style) {
    case 0:
        turn = transition;
        break;
    case 1:
        turn = 1.0f - Clamp01(6.0f * (u - float(strip) / 6.0f));
        break;
    default:
        turn = 1.0f - Clamp01(2.0f * (u - float(strip) / 12.0f));
        break;
    }
    CStripTurn result;
    result.m_Turn = turn;
    // The fold is the strip's left edge plus the turned share of kStripWidth. At turn 0.5 both
    // parts are darkened at alpha 128.
    result.m_Fold = int32_t(kStripWidth * strip) + int32_t(std::lround(turn * float(kStripWidth)));
    result.m_PreviousDarkness = Alpha(1.0f - turn);
    result.m_CurrentDarkness = Alpha(turn);
    return result;
}

// m_Transition starts at 0, so the first Draw shows the current picture unchanged.
CScoreboardAdvertisement::CScoreboardAdvertisement()
    : m_Transition(0.0f), m_TimeToNextTurn(kSecondsPerImage), m_Current(0), m_Previous(0), m_TurnCounter(0) {
    if (!s_pInstance)
        s_pInstance = this;
    BuildListOfAdvertisementFrames();
}

CScoreboardAdvertisement::~CScoreboardAdvertisement() {
    DestroyImages();
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

// The frames are owned; the list is emptied after they are deleted.
void CScoreboardAdvertisement::DestroyImages() {
    for (uint32_t i = 0; i < m_Images.GetCount(); ++i)
        delete m_Images[i];
    m_Images.RemoveAll();
}

// ---------------------------------------------------------------------------
// The pictures

bool CScoreboardAdvertisement::AddExternalJpegAdvertisementFrame(const char* fileName) {
    // An empty or null name returns false, which is what ends the numbered loop in
    // BuildListOfAdvertisementFrames.
    if (!fileName || !*fileName)
        return false;
    // The name is tried first in the program's folder, adding "/" when the path lacks one, and
    // then as given.
    char folder[1024] = {};
    GetProgramPath(folder, sizeof(folder));
    CJString besideProgram(folder);
    const size_t length = strlen(folder);
    if (length && folder[length - 1] != '/')
        besideProgram += "/";
    besideProgram += fileName;
    CFrame image;
    if (!LoadPicture(&image, besideProgram.GetCharPtr())) {
        // The frame is cleared between the two attempts so that nothing from the failed first load
        // remains.
        image.Initialize(0, 0, 0);
        if (!LoadPicture(&image, fileName))
            return false;
    }
    // The picture is copied into a new owned frame, so the local image may go out of scope.
    AddAdvertisementFrame(&image);
    return true;
}

void CScoreboardAdvertisement::AddAdvertisementFrame(CFrameInterface* source) {
    CFrame* image = new CFrame;
    image->Initialize(kWidth, kHeight, CFrame::GetDefaultGraphicBitDepth());
    // Centres the picture: one 20 pixels narrower than kWidth lands 10 pixels in, while a wider
    // one gets a negative x and is cut on both sides. The picture's own upper-left offset is
    // subtracted.
    const int32_t x = (int32_t(kWidth) - int32_t(source->GetWidth())) / 2 - source->GetUpperLeftOffsetX();
    const int32_t y = (int32_t(kHeight) - int32_t(source->GetHeight())) / 2 - source->GetUpperLeftOffsetY();
    image->Blit(source, x, y, &BlitNormal);
    m_Images.Add(image);
}

// The list is ordered as the channel image, then settings 1, 2, and so on, then the frame list. A
// missing channel image does not stop the numbered ones, but the first numbered setting that fails
// to load ends that loop, so later numbers are never tried.
void CScoreboardAdvertisement::BuildListOfAdvertisementFrames() {
    DestroyImages();
    AddExternalJpegAdvertisementFrame(kChannelImage);
    for (uint32_t n = 1;; ++n) {
        CJString key;
        key.Format("%s%u", kAdditionalKey, n);
        if (!AddExternalJpegAdvertisementFrame(ChannelValue(key.GetCharPtr()).GetCharPtr()))
            break;
    }
    CJString skip[kSkipNames];
    for (uint32_t i = 0; i < kSkipNames; ++i) {
        CJString key;
        key.Format("%s%u", kSkipKey, i + 1);
        skip[i] = ChannelValue(key.GetCharPtr());
    }
    // Frame-list names containing "Advertisement" in any case are used unless their file part
    // matches a skip name, ignoring case. An empty skip setting matches nothing.
    for (uint32_t i = 0; i < DefaultFrameList.GetNumItems(); ++i) {
        const char* name = DefaultFrameList.GetString(i);
        if (!name || !strcasestr(name, "Advertisement"))
            continue;
        const char* file = FileNamePart(name);
        bool skipped = false;
        for (const CJString& s : skip)
            skipped = skipped || (!s.IsEmpty() && strcasecmp(file, s.GetCharPtr()) == 0);
        if (skipped)
            continue;
        if (CFrame* frame = DefaultFrameList.GetObject(i))
            AddAdvertisementFrame(frame);
    }
}

// ---------------------------------------------------------------------------
// Turning

void CScoreboardAdvertisement::Update(float dt) {
    // The transition falls at kTransitionRate per second. The box is invalidated only when
    // floor(24t) or round(255t) changes, or when t reaches 0: going from 0.50 to 0.49 moves
    // floor(24t) from 12 to 11, which triggers a redraw.
    m_TimeToNextTurn -= dt;
    if (m_TimeToNextTurn <= 0.0f)
        ForceRotation();
    if (m_Transition > 0.0f) {
        const int32_t steps24 = int32_t(m_Transition * 24.0f);
        const long steps255 = std::lround(m_Transition * 255.0f);
        m_Transition = Clamp01(m_Transition - dt * kTransitionRate);
        if (int32_t(m_Transition * 24.0f) != steps24 || std::lround(m_Transition * 255.0f) != steps255 ||
            m_Transition == 0.0f)
            InvalidateAdvertisementPortionOfScreen();
    }
}

// The counter wraps, so with 3 pictures it runs 1, 2, 0; with none it stays 0, and Draw then
// returns early.
void CScoreboardAdvertisement::ForceRotation() {
    m_TimeToNextTurn = kSecondsPerImage;
    m_Transition = 1.0f;
    m_Previous = m_Current;
    if (++m_TurnCounter >= m_Images.GetCount())
        m_TurnCounter = 0;
    m_Current = m_TurnCounter;
    InvalidateAdvertisementPortionOfScreen();
}

void CScoreboardAdvertisement::InvalidateAdvertisementPortionOfScreen() {
    // Before the game object exists there is no background to invalidate.
    if (!pBrixelonTheGame)
        return;
    const CPoint& p = CScoreBoardAdvertisementLayout::Instance().m_Position;
    const CRect box(p.x, p.y, p.x + int32_t(kWidth), p.y + int32_t(kHeight));
    pBrixelonTheGame->InvalidatePartOfBackground(&box);
}

// ---------------------------------------------------------------------------
// Drawing

// One picture's strip squeezed into the target's columns from left to right.
// The squeeze goes through 24-bit copies, the one depth the nearest-pixel
// scaler serves both from and to, whatever the pictures' and the target's
// depths are.
void CScoreboardAdvertisement::DrawSqueezed(CFrameInterface* target, const CFrame* image, uint32_t strip,
                                            const CRect& dest) {
    // A zero or negative width draws nothing. m_StripCopy and m_Squeezed are reused members,
    // initialized again on each call to the needed size.
    const int32_t width = dest.right - dest.left;
    if (width <= 0)
        return;
    m_StripCopy.Initialize(kStripWidth, kHeight, 24);
    CRect source(int32_t(kStripWidth * strip), 0, int32_t(kStripWidth * (strip + 1)), int32_t(kHeight));
    CRect whole(0, 0, int32_t(kStripWidth), int32_t(kHeight));
    m_StripCopy.Blit(image, &source, &whole, &BlitNormal);
    m_Squeezed.Initialize(uint32_t(width), kHeight, 24);
    CRect from(0, 0, int32_t(kStripWidth), int32_t(kHeight));
    CRect to(0, 0, width, int32_t(kHeight));
    m_Squeezed.Blit(&m_StripCopy, &from, &to, &BlitNormalScale);
    target->Blit(&m_Squeezed, dest.left, dest.top, &BlitNormal);
}

void CScoreboardAdvertisement::DrawStrip(CFrameInterface* target, int32_t x, int32_t y, uint32_t strip) {
    const CStripTurn turn = GetStripTurn(kTurnStyle, m_Transition, strip);
    const int32_t left = int32_t(kStripWidth * strip);
    const int32_t right = left + int32_t(kStripWidth);
    // A fold at the left edge leaves no previous part, and a fold at the right edge leaves no
    // current part; either empty part is skipped.
    if (turn.m_Fold != left) {
        const CRect dest(x + left, y, x + turn.m_Fold, y + int32_t(kHeight));
        DrawSqueezed(target, m_Images[m_Previous], strip, dest);
        // Black at the computed alpha darkens the part just drawn.
        target->FillBox(&dest, CColor(0, 0, 0, turn.m_PreviousDarkness));
    }
    if (turn.m_Fold != right) {
        const CRect dest(x + turn.m_Fold, y, x + right, y + int32_t(kHeight));
        DrawSqueezed(target, m_Images[m_Current], strip, dest);
        target->FillBox(&dest, CColor(0, 0, 0, turn.m_CurrentDarkness));
    }
}

// Indexes at or past the end, as after a rebuild with fewer pictures, fall back to 0 before use.
void CScoreboardAdvertisement::Draw(CFrameInterface* target) {
    if (!m_Images.GetCount())
        return;
    if (m_Current >= m_Images.GetCount())
        m_Current = 0;
    if (m_Previous >= m_Images.GetCount())
        m_Previous = 0;
    const CPoint& p = CScoreBoardAdvertisementLayout::Instance().m_Position;
    // With no transition running, the current picture is blitted unsqueezed at the layout's
    // position.
    if (m_Transition <= 0.0f) {
        target->Blit(m_Images[m_Current], p.x, p.y, &BlitNormal);
        return;
    }
    for (uint32_t strip = 0; strip < kStrips; ++strip)
        DrawStrip(target, p.x, p.y, strip);
}
