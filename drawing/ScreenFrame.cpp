/*
 * Drives the SDL video surface as the game's screen frame: opening and switching the 800 x 600
 * mode, attaching the surface's pixels to the frame only while it is locked, keeping drawn areas
 * as non-overlapping dirty rectangles, presenting them, and applying brightness, timed fades and
 * palettes. Drawing methods add their rectangle to the dirty pool, lock the surface and pass on to
 * CFrame; Flip unlocks around the SDL present and empties the pool. Function-local statics hold
 * the state shared across calls: the initialized and locked flags, the mode list, the dirty pool
 * and the palette slots. A mode must be set before LockBits can attach pixels, because the lock
 * reuses the row table and size that SetResolution builds.
 */
#include "drawing/ScreenFrame.h"

#include <SDL.h>
#include <cstring>

#include "drawing/BlitType.h"
#include "drawing/BlitTypes.h"
#include "foundation/EngineNotices.h"
#include "foundation/Platform.h"
#include "foundation/Settings.h"

DEFINE_CLASS_INFO(CScreenFrame, CFrame, 1.0f, false)

void CScreenFrame::AddProperties() {}

// The depth read from the settings file or command line in Init; it stays 16 until then, and
// CVideoSettings::SetResolution uses it when given depth 0.
uint32_t CVideoSettings::DesiredBitDepth = 16;

namespace {

// The only mode size OpenMode asks for; the settings file's width and height do not change it.
const uint32_t kScreenWidth = 800;
const uint32_t kScreenHeight = 600;

// Set by SetResolution even when the mode then fails, and by CScreenFrameSetInited;
// SetScreenWindowed and SetScreenFullScreen do nothing until it is set.
bool& ScreenInitializedFlag() {
    static bool s_Initialized = false;
    return s_Initialized;
}

// True between a LockBits that attached the surface pixels and the next UnlockBits; UnlockBits
// does nothing while it is false.
bool& SurfaceLockedFlag() {
    static bool s_Locked = false;
    return s_Locked;
}

// SDL's list of full-screen modes at the last mode set: null (none), -1 (any
// size) or a null-terminated list.
SDL_Rect**& ModeList() {
    static SDL_Rect** s_pModes = nullptr;
    return s_pModes;
}

// The surface of the current mode; it dies with SDL's video subsystem.
SDL_Surface* Surface() {
    // Null before SDL's video subsystem starts, so every caller checks the result.
    return SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetVideoSurface() : nullptr;
}

// ---------------------------------------------------------------------------
// The dirty-rectangle pool: the rectangles to present, none overlapping another,
// in order of their top edge. A flat array: a new rectangle is checked against
// every held one, and a scan of packed edges costs far less than following links.

struct CDirtyEdges {
    // Right and bottom are exclusive, which is how the overlap test in AddClippedDirtyRect reads
    // them.
    int32_t         m_Left, m_Top, m_Right, m_Bottom;
};

// The rectangles to present, ordered by top.
struct CDirtyPool {
    // Once kMaxDirtyRects are held, AddClippedDirtyRect drops further rectangles; Flip then
    // presents the whole surface instead of the list.
    CDirtyEdges     m_Rects[CScreenFrame::kMaxDirtyRects];
    uint32_t        m_Count;
    int32_t         m_MaxHeight;                // of any held rectangle
    // Kept across Empty, so callers can ask after Flip how the last frame was presented and with
    // how many rectangles.
    CScreenFrame::CPresentation m_LastPresentation;
    uint32_t        m_LastPresentedCount;

    CDirtyPool()
        : m_Count(0), m_MaxHeight(0), m_LastPresentation(CScreenFrame::kPresentedNothing), m_LastPresentedCount(0) {}

    // Flip calls this after every present, and the height bound resets together with the
    // rectangles.
    void Empty() {
        m_Count = 0;
        m_MaxHeight = 0;
    }

    // The first held rectangle whose top is at least top.
    uint32_t FirstFrom(int32_t top) const {
        // Binary search over the top-sorted array that returns m_Count when every top is smaller;
        // for example, tops 0, 5, 5, 9 searched with top 5 give 1.
        uint32_t low = 0, high = m_Count;
        while (low < high) {
            const uint32_t middle = (low + high) / 2;
            if (m_Rects[middle].m_Top < top)
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }
};

CDirtyPool& Pool() {
    static CDirtyPool s_Pool;
    return s_Pool;
}

// Adds the part of left..right, top..bottom that held rectangles do not yet cover, so the pool
// stays free of overlaps and sorted by top. An overlapping rectangle is split around the first
// held one it meets, and each piece is added again. For example, with (0,0,10,10) held, adding
// (5,5,15,15) adds (10,5,15,10) to its right and (5,10,15,15) below it.
void AddClippedDirtyRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    CDirtyPool& pool = Pool();
    // A full pool, or an empty or inverted rectangle, adds nothing; when the pool is full the
    // pieces of a split rectangle are lost too, and Flip covers this by presenting the whole
    // surface.
    if (pool.m_Count >= CScreenFrame::kMaxDirtyRects || right <= left || bottom <= top)
        return;
    // Only a held rectangle whose top lies less than the tallest one's height above
    // this top can reach down into it: the search starts there, and ends at the
    // first held rectangle that starts below this bottom.
    for (uint32_t i = pool.FirstFrom(top - pool.m_MaxHeight + 1); i < pool.m_Count; ++i) {
        const CDirtyEdges& held = pool.m_Rects[i];
        if (held.m_Top >= bottom)
            break;
        // The start index only rules out held rectangles that end above this top at the tallest
        // height; a shorter one can still end above it, so its bottom is checked too.
        if (held.m_Left < right && held.m_Right > left && held.m_Bottom > top) {
            // Only the parts outside the held rectangle are new; each may still
            // meet other held rectangles.
            const CDirtyEdges h = held;         // the array moves under the calls below
            // The side pieces span only the rows shared with the held rectangle, while the top and
            // bottom pieces span the full width, so no area is counted twice.
            const int32_t rowTop = h.m_Top > top ? h.m_Top : top;
            const int32_t rowBottom = h.m_Bottom < bottom ? h.m_Bottom : bottom;
            if (h.m_Left > left)
                AddClippedDirtyRect(left, rowTop, h.m_Left, rowBottom);
            if (h.m_Right < right)
                AddClippedDirtyRect(h.m_Right, rowTop, right, rowBottom);
            if (h.m_Top > top)
                AddClippedDirtyRect(left, top, right, h.m_Top);
            if (h.m_Bottom < bottom)
                AddClippedDirtyRect(left, h.m_Bottom, right, bottom);
            // The pieces handle every other overlap, so this call adds nothing itself.
            return;
        }
    }
    // After every held rectangle with a smaller top.
    const uint32_t at = pool.FirstFrom(top);
    // Shifts the tail up one place; the full-pool check at the start keeps the moved entries
    // inside kMaxDirtyRects.
    memmove(&pool.m_Rects[at + 1], &pool.m_Rects[at], sizeof(CDirtyEdges) * (pool.m_Count - at));
    pool.m_Rects[at] = CDirtyEdges{left, top, right, bottom};
    ++pool.m_Count;
    if (bottom - top > pool.m_MaxHeight)
        pool.m_MaxHeight = bottom - top;
}

// ---------------------------------------------------------------------------
// Palettes of the screen.

CPalette& PaletteSlot(uint32_t which) {
    static CPalette s_Palettes[5];          // gamma, black, start, work, original
    return s_Palettes[which];
}

CPalette& GammaPalette()    { return PaletteSlot(0); }
// Built on first use with all 256 entries black; FadeToBlack fades toward it.
CPalette& BlackPalette() {
    CPalette& black = PaletteSlot(1);
    if (!black.HasData()) {
        black.Allocate(kPaletteRGB);
        for (uint32_t i = 0; i < 256; ++i)
            black.SetColorIndex(i, 0, 0, 0);
    }
    return black;
}
CPalette& StartPalette()    { return PaletteSlot(2); }
CPalette& WorkPalette()     { return PaletteSlot(3); }

// Maps a surface's bits per pixel to the frame depth flag; any other depth gives 0.
uint32_t DepthFlag(uint32_t depth) {
    switch (depth) {
    case 8:  return kFrameDepth8;
    case 16: return kFrameDepth16;
    case 24: return kFrameDepth24;
    case 32: return kFrameDepth32;
    default: return 0;
    }
}

// Each pass clears the lowest set bit, so a 5:6:5 green mask of 0x07E0 counts 6.
uint32_t CountBits(uint32_t mask) {
    uint32_t count = 0;
    for (; mask; mask &= mask - 1)
        ++count;
    return count;
}

} // namespace

// ---------------------------------------------------------------------------

CScreenFrame::CScreenFrame()
    : m_PageCount(0), m_BackBufferCount(0), m_ModeCount(0), m_InVideoMemory(0), m_Is565(1), m_Brightness(1.0f),
      m_FullScreen(1), m_FadeMode(kNoFade), m_FadeFactor(1.0f), m_FadeDuration(1.0f), m_FadeTimeLeft(0.0f),
      m_HoldTime(5.0f), m_pSurfaceYTable(nullptr) {}

// Clears the flag so IsInitialized reports false once the screen is gone.
CScreenFrame::~CScreenFrame() {
    UnlockBits();
    DetachPixelData();
    FreeSLOffset(&m_pSurfaceYTable);
    ScreenInitializedFlag() = false;
}

// The single screen, made on the first call and destroyed at program exit.
CScreenFrame* CScreenFrame::Instance() {
    static CScreenFrame s_Screen;
    return &s_Screen;
}

bool CScreenFrame::IsInitialized() { return ScreenInitializedFlag(); }

void CScreenFrameSetInited() { ScreenInitializedFlag() = true; }

// The argument is ignored, so every call asks for a windowed mode.
void SetScreenWindowed(bool) {
    if (CScreenFrame::IsInitialized())
        CScreenFrame::Instance()->SetFullScreen(false);
}

void SetScreenFullScreen() {
    if (CScreenFrame::IsInitialized())
        CScreenFrame::Instance()->SetFullScreen(true);
}

// ---------------------------------------------------------------------------
// Video mode

bool CScreenFrame::OpenMode(uint32_t depth) {
    // Always 800 x 600 at the given depth, windowed or full screen as m_FullScreen says.
    uint32_t width = kScreenWidth;
    uint32_t height = kScreenHeight;
    return SetResolution(&width, &height, &depth, depth);
}

// The flag is stored before the mode is opened, so a failed switch still
// remembers what was asked for.
bool CScreenFrame::SetFullScreen(bool fullScreen) {
    m_FullScreen = fullScreen ? 1 : 0;
    // The depth comes from the frame default, which Init holds at 16 while it opens the first
    // mode.
    const uint32_t depth = GetDefaultGraphicBitDepth();
    bool opened = OpenMode(depth);
    // Only a failed 32-bit mode falls back, first to 24 and then to 16 bits; any other depth fails
    // outright.
    if (!opened && depth == 32)
        opened = OpenMode(24) || OpenMode(16);
    if (opened)
        WriteINIInt(ConfigFile.GetFileName(), ConfigFile.GetSectionName(), "Full Screen", fullScreen ? 1 : 0);
    return opened;
}

// Sets a mode of width x height at bitsPerPixel, windowed or full screen as m_FullScreen says, and
// gives the frame the new surface's size and depth without pixels. The depth pointer only decides
// whether the grey 8-bit palette is set; width and height are read, not written.
bool CScreenFrame::SetResolution(uint32_t* width, uint32_t* height, uint32_t* depth, uint32_t bitsPerPixel) {
    ScreenInitializedFlag() = true;
    m_InVideoMemory = 0;
    SDL_Surface* surface = Surface();
    // When the current surface already has this size, depth and full-screen state, nothing
    // changes, so a repeated call costs nothing.
    if (surface && bitsPerPixel == GetBitDepth() && *width == GetWidth() && *height == GetHeight() &&
        ((surface->flags & SDL_FULLSCREEN) != 0) == (m_FullScreen != 0))
        return true;

    // The old surface goes away with the mode; nothing may keep drawing into it.
    UnlockBits();
    // Dropping the pixels and the row table before the switch keeps blitters off the old surface's
    // memory.
    AttachBorrowedData(nullptr, nullptr, 0, 0, 0);
    FreeSLOffset(&m_pSurfaceYTable);
    // Starts SDL video on the first call; if the start fails, the frame stays detached.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) < 0)
        return false;

    m_ModeCount = 0;
    // Fills the mode list that GetResolution searches; -1 means every size is allowed and leaves
    // the count at 0.
    ModeList() = SDL_ListModes(nullptr, SDL_FULLSCREEN);
    if (ModeList() && ModeList() != reinterpret_cast<SDL_Rect**>(-1))
        while (ModeList()[m_ModeCount])
            ++m_ModeCount;

    SDL_WM_SetCaption("Brixelon: Deep Realms", "brixelon");
    SDL_EnableUNICODE(1);
    // Keys repeat after 500 ms, then every 30 ms.
    SDL_EnableKeyRepeat(500, 30);

    surface = SDL_SetVideoMode(int(*width), int(*height), int(bitsPerPixel), m_FullScreen ? SDL_FULLSCREEN : 0);
    if (!surface)
        return false;
    // A full-screen switch queues an input-focus gain event, so event handling sees the window as
    // focused.
    if (m_FullScreen) {
        SDL_Event event;
        SDL_memset(&event, 0, sizeof(event));
        event.type = SDL_ACTIVEEVENT;
        event.active.gain = 1;
        event.active.state = SDL_APPINPUTFOCUS;
        SDL_PushEvent(&event);
    }
    // A green mask of 6 bits marks a 5:6:5 surface; GetSubstituteBlitType reads this flag and
    // chooses the 5:5:5 types only on other 16-bit surfaces.
    m_Is565 = CountBits(surface->format->Gmask) == 6 ? 1 : 0;
    // An 8-bit mode starts with a grey ramp, entry i as (i, i, i), until SetPalette replaces it.
    if (*depth == 8) {
        SDL_Color grey[256];
        for (int i = 0; i < 256; ++i)
            grey[i].r = grey[i].g = grey[i].b = Uint8(i);
        SDL_SetPalette(surface, SDL_LOGPAL | SDL_PHYSPAL, grey, 0, 256);
    }
    // The frame takes the depth the surface really has: its rows are what the
    // blitters walk.
    const uint32_t bytesPerPixel = surface->format->BytesPerPixel ? surface->format->BytesPerPixel : 1;
    // Pitch is in bytes, so dividing by bytes per pixel gives the row length in pixels: a pitch of
    // 1600 at 2 bytes is 800. The fallback of 1 keeps the division defined.
    m_pSurfaceYTable = GetSLOffset(uint32_t(surface->pitch) / bytesPerPixel, uint32_t(surface->h));
    AttachBorrowedData(nullptr, nullptr, uint32_t(surface->w), uint32_t(surface->h),
                       DepthFlag(surface->format->BitsPerPixel));
    // Clears the new surface, filling and flipping once per page.
    CLS();
    return true;
}

// Searches the mode list of the last SetResolution for the first listed mode at least width x
// height and writes its size back. With no list it returns false and changes nothing; when any
// size is allowed it returns true and changes nothing; with no fitting mode it zeroes all three
// values and returns false.
bool CScreenFrame::GetResolution(uint32_t* width, uint32_t* height, uint32_t* depth) {
    SDL_Rect** modes = ModeList();
    if (!modes)
        return false;
    if (modes == reinterpret_cast<SDL_Rect**>(-1))
        return true;
    for (uint32_t i = 0; modes[i]; ++i) {
        if (modes[i]->w >= *width && modes[i]->h >= *height) {
            *width = modes[i]->w;
            *height = modes[i]->h;
            return true;
        }
    }
    *width = 0;
    *height = 0;
    *depth = 0;
    return false;
}

// ---------------------------------------------------------------------------
// Surface lock

void CScreenFrame::LockBits() {
    // If pixels are already attached nothing happens, so a second LockBits before UnlockBits does
    // not lock SDL's surface twice.
    if (GetBuffer())
        return;
    SDL_Surface* surface = Surface();
    // A mode must have been set, since the row table and width come from SetResolution.
    if (!surface || !m_pSurfaceYTable || !GetWidth())
        return;
    // A failed SDL lock leaves the frame without pixels and the locked flag clear.
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) < 0)
        return;
    // Attaches the surface memory with the row table built when the mode was set, keeping the size
    // and depth flags the frame already holds.
    AttachBorrowedData(static_cast<uint8_t*>(surface->pixels), m_pSurfaceYTable, GetWidth(), GetHeight(), GetFlags());
    SurfaceLockedFlag() = true;
}

void CScreenFrame::UnlockBits() {
    if (!SurfaceLockedFlag())
        return;
    SDL_Surface* surface = Surface();
    if (surface && SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    DetachPixelData();
    SurfaceLockedFlag() = false;
}

bool CScreenFrame::IsLocked() const { return SurfaceLockedFlag(); }

uint32_t CScreenFrame::GetTimeTest() const { return GetSystemTickCount(); }

// ---------------------------------------------------------------------------
// Drawing

const CBlitType* CScreenFrame::GetSubstituteBlitType(const CBlitType* blitType) {
    // Only BlitNormal is replaced; every other blit type draws as given.
    if (blitType != &BlitNormal)
        return blitType;
    // t is 0 at normal brightness with no fade. Brightening scales by 128 and darkening by 255:
    // brightness 1.5 gives g = 64, and a half-finished fade down gives t = -0.5 and g = -127.
    const float t = m_Brightness * m_FadeFactor - 1.0f;
    int32_t g = int32_t(t * 128.0f);
    if (g < 0)
        g = int32_t(t * 255.0f);
    // The 5:5:5 types draw only onto 16-bit surfaces; a deeper screen takes the
    // 5:6:5 family, whose types also serve 24 and 32 bits.
    if (GetBitDepth() != 16 || m_Is565) {
        // Changes smaller than 4 steps here, or 8 steps on 5:5:5, draw as plain normal blits.
        if (g >= 4) {
            BlitNormalWithIncreasedGammaCorrection.SetGammaCorrection(g);
            return &BlitNormalWithIncreasedGammaCorrection;
        }
        if (-g >= 4) {
            BlitNormalWithDecreasedGammaCorrection.SetGammaCorrection(-g);
            return &BlitNormalWithDecreasedGammaCorrection;
        }
        return &BlitNormal;
    }
    if (g >= 8) {
        BlitNormalWithIncreasedGammaCorrectionTo555.SetGammaCorrection(g);
        return &BlitNormalWithIncreasedGammaCorrectionTo555;
    }
    if (-g >= 8) {
        BlitNormalWithDecreasedGammaCorrectionTo555.SetGammaCorrection(-g);
        return &BlitNormalWithDecreasedGammaCorrectionTo555;
    }
    return &BlitNormalTo555;
}

// The dirty area is the destination rectangle as passed, before any clipping CFrame::Blit does; a
// null rectangle marks nothing dirty.
int CScreenFrame::Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect, const CBlitType* blitType) {
    AddDirtyRect(destRect);
    const CBlitType* used = GetSubstituteBlitType(blitType);
    CScopedLock lock(this);
    return CFrame::Blit(source, sourceRect, destRect, used);
}

void CScreenFrame::FillBox(const CRect* rect, const CColor& colour) {
    AddDirtyRect(rect);
    // Translucent colours are blended through CFrame with pixels attached; opaque ones are filled
    // by SDL directly.
    if (colour.GetAlpha() != 255) {
        CScopedLock lock(this);
        CFrame::FillBox(rect, colour);
        return;
    }
    SDL_Surface* surface = Surface();
    CRect box = *rect;
    CRect clip;
    GetClippingRect(&clip);
    // The box is clipped to the frame's clipping rectangle; nothing is drawn when there is no
    // surface or nothing is left after clipping.
    if (!surface || !ClipRect(&clip, &box) || box.left >= box.right || box.top >= box.bottom)
        return;
    // Converts from frame coordinates to surface coordinates, which SDL_Rect takes as 16-bit
    // values.
    box.OffsetRect(-GetUpperLeftOffsetX(), -GetUpperLeftOffsetY());
    SDL_Rect area;
    area.x = Sint16(box.left);
    area.y = Sint16(box.top);
    area.w = Uint16(box.Width());
    area.h = Uint16(box.Height());
    const Uint32 pixel = SDL_MapRGB(surface->format, Uint8(colour.GetRed()), Uint8(colour.GetGreen()),
                                    Uint8(colour.GetBlue()));
    // SDL fills the surface while it is unlocked, and the frame is locked again afterwards so a
    // caller that held a lock still has its pixels.
    const bool wasLocked = IsLocked();
    if (wasLocked)
        UnlockBits();
    SDL_FillRect(surface, &area, pixel);
    if (wasLocked)
        LockBits();
}

void CScreenFrame::Fill(const CColor& colour) {
    CRect clip;
    GetClippingRect(&clip);
    FillBox(&clip, colour);
}

void CScreenFrame::Erase() {
    CRect clip;
    GetClippingRect(&clip);
    Erase(&clip);
}

void CScreenFrame::Erase(const CRect* rect) {
    FillBox(rect, CColor(0, 0, 0, 255));
}

void CScreenFrame::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour) {
    CScopedLock lock(this);
    CFrame::Line(x1, y1, x2, y2, colour);
}

void CScreenFrame::LineFloat(float x1, float y1, float x2, float y2, const CColor& colour, float width) {
    CScopedLock lock(this);
    CFrame::LineFloat(x1, y1, x2, y2, colour, width);
}

uint32_t CScreenFrame::PPoint(int32_t x, int32_t y) const {
    CScopedLock lock(const_cast<CScreenFrame*>(this));
    return CFrame::PPoint(x, y);
}

uint32_t CScreenFrame::PPoint(int32_t x, int32_t y, CColor* out) const {
    CScopedLock lock(const_cast<CScreenFrame*>(this));
    return CFrame::PPoint(x, y, out);
}

void CScreenFrame::PSet(int32_t x, int32_t y, const CColor& colour) {
    CScopedLock lock(this);
    CFrame::PSet(x, y, colour);
}

void CScreenFrame::TransBox(const CRect* rect, CPalette* lookup) {
    CScopedLock lock(this);
    CFrame::TransBox(rect, lookup);
}

void CScreenFrame::Box(const CRect* rect, const CColor& colour) {
    CScopedLock lock(this);
    CFrameInterface::Box(rect, colour);
}

void CScreenFrame::Box3DShade(const CRect* rect, const CColor& light, const CColor& dark) {
    CScopedLock lock(this);
    CFrameInterface::Box3DShade(rect, light, dark);
}

// ---------------------------------------------------------------------------
// Presentation

void AddDirtyRect(const CRect* rect) {
    // SDL presents only rectangles inside the surface, and its rectangle fields
    // are 16 bits wide: everything is clipped to the surface first.
    SDL_Surface* surface = Surface();
    // With no surface or no rectangle, nothing is marked.
    if (!surface || !rect)
        return;
    CRect clipped;
    const CRect bounds(0, 0, surface->w, surface->h);
    // A rectangle wholly off the surface adds nothing.
    if (!clipped.IntersectRect(rect, &bounds))
        return;
    AddClippedDirtyRect(clipped.left, clipped.top, clipped.right, clipped.bottom);
}

// Presents the dirty rectangles, records how it presented them, and empties the pool. A pool with
// room left is sent as its rectangle list; a full pool, which may have dropped pieces, presents
// the whole surface. The surface is unlocked during the present and locked again after. Always
// returns true, even when there is no surface.
bool CScreenFrame::Flip() {
    CDirtyPool& pool = Pool();
    SDL_Surface* surface = Surface();
    pool.m_LastPresentedCount = pool.m_Count;
    if (pool.m_Count == 0) {
        pool.m_LastPresentation = kPresentedNothing;
    } else {
        const bool wasLocked = IsLocked();
        if (wasLocked)
            UnlockBits();
        if (pool.m_Count < kMaxDirtyRects) {
            SDL_Rect rects[kMaxDirtyRects];
            const uint32_t n = pool.m_Count;
            for (uint32_t i = 0; i < n; ++i) {
                const CDirtyEdges& held = pool.m_Rects[i];
                rects[i].x = Sint16(held.m_Left);
                rects[i].y = Sint16(held.m_Top);
                rects[i].w = Uint16(held.m_Right - held.m_Left);
                rects[i].h = Uint16(held.m_Bottom - held.m_Top);
            }
            if (surface)
                SDL_UpdateRects(surface, int(n), rects);
            pool.m_LastPresentation = kPresentedRects;
        } else {
            if (surface)
                SDL_Flip(surface);
            pool.m_LastPresentation = kPresentedWhole;
        }
        if (wasLocked)
            LockBits();
    }
    pool.Empty();
    return true;
}

void CScreenFrame::CLS() {
    // With a 15-bit inverse lookup in use, pure black would be read as the
    // transparent index; the darkest drawable blue stands in for it.
    const CColor black = CBlitType::InvGamePalette15.HasData() ? CColor(0, 0, 1, 255) : CColor(0, 0, 0, 255);
    // Runs once per page with a flip after each fill, so every page is cleared; with a page count
    // of 0 nothing is cleared.
    for (uint32_t page = 0; page < m_PageCount; ++page) {
        CRect clip;
        GetClippingRect(&clip);
        FillBox(&clip, black);
        Flip();
    }
}

uint32_t CScreenFrame::GetDirtyRectCount() { return Pool().m_Count; }

bool CScreenFrame::GetDirtyRect(uint32_t i, CRect* out) {
    if (i >= Pool().m_Count)
        return false;
    const CDirtyEdges& held = Pool().m_Rects[i];
    out->SetRect(held.m_Left, held.m_Top, held.m_Right, held.m_Bottom);
    return true;
}

CScreenFrame::CPresentation CScreenFrame::GetLastPresentation() { return Pool().m_LastPresentation; }

uint32_t CScreenFrame::GetLastPresentedRectCount() { return Pool().m_LastPresentedCount; }

// ---------------------------------------------------------------------------
// Brightness and fades

void CScreenFrame::SetGammaCorrection(float brightness) {
    m_Brightness = brightness >= 0.0f ? brightness : 0.0f;     // NaN counts as negative
    // An 8-bit screen shows brightness through its palette, so the current palette is applied
    // again to rebuild the gamma palette; deeper screens pick up the change in
    // GetSubstituteBlitType on their next blit.
    if (GetBitDepth() == 8)
        SetPalette(GetPaletteIfAllocated(), true);
}

// Over seconds, Update lowers the fade factor from 1 to 0, and holdSeconds is how long it stays
// dark before fading up by itself. Blocking control runs the redraw loop until the fade ends.
void CScreenFrame::DoGammaFadeDown(float seconds, float holdSeconds, CFadeControl control) {
    m_HoldTime = holdSeconds;
    m_FadeTimeLeft = m_FadeDuration = seconds;
    m_FadeMode = kFadingDown;
    if (control == kFadeBlocking)
        ReDrawFrameUntilFadeIsDone();
}

void CScreenFrame::DoGammaFadeUp(float seconds, CFadeControl control) {
    m_FadeTimeLeft = m_FadeDuration = seconds;
    m_FadeMode = kFadingUp;
    // A later full darkening holds for 5 seconds unless a fade down sets another time.
    m_HoldTime = 5.0f;
    if (control == kFadeBlocking)
        ReDrawFrameUntilFadeIsDone();
}

void CScreenFrame::Update(float seconds) {
    // While the screen is fully dark the hold time runs down; once it drops below zero, a
    // one-second fade up starts.
    if (m_FadeFactor <= 0.001f) {
        m_HoldTime -= seconds;
        if (m_HoldTime < 0.0f)
            DoGammaFadeUp(1.0f, kFadeByUpdate);
    }
    if (m_FadeMode == kNoFade)
        return;
    m_FadeTimeLeft -= seconds;
    if (m_FadeTimeLeft < 0.0f)
        m_FadeTimeLeft = 0.0f;
    // The factor follows time linearly: a 2-second fade down after 0.5 seconds has 1.5 left and a
    // factor of 0.75.
    if (m_FadeMode == kFadingDown)
        m_FadeFactor = m_FadeTimeLeft / m_FadeDuration;
    else
        m_FadeFactor = 1.0f - m_FadeTimeLeft / m_FadeDuration;
    // The end sets exact values, which also replaces the 0 / 0 of a zero-length fade.
    if (m_FadeTimeLeft == 0.0f) {
        m_FadeFactor = m_FadeMode == kFadingUp ? 1.0f : 0.0f;
        m_FadeMode = kNoFade;
    }
}

// Copies the whole screen once, then, until IsGammaFading reports false, advances the fade and
// redraws that copy through BlitNormal, which GetSubstituteBlitType turns into the faded type,
// flipping after each pass.
void CScreenFrame::ReDrawFrameUntilFadeIsDone() {
    static CFrame s_Picture;
    {
        CScopedLock lock(this);
        if (!GetBuffer())
            return;                         // no mode: nothing to redraw, the fade would never be seen
        CRect whole;
        GetClippingRect(&whole);
        s_Picture.Initialize(this, &whole);
    }
    uint32_t previous = GetSystemTickCount();
    while (IsGammaFading()) {
        const uint32_t now = GetSystemTickCount();
        // Ticks are milliseconds, and the unsigned difference stays correct when the counter
        // wraps.
        Update(float(now - previous) * 0.001f);
        previous = now;
        Blit(&s_Picture, 0, 0, &BlitNormal);
        Flip();
        SDL_Delay(1);
    }
}

// ---------------------------------------------------------------------------
// Palettes

CPalette* CScreenFrame::GetGammaPalette() { return &GammaPalette(); }

// Takes an RGB palette with data as the frame's own, forces entry 0 to black and entry 255 to
// white, builds the gamma palette from it, sends that to an 8-bit surface, and rebuilds the
// 8-to-16-bit lookups from the frame's own palette.
void CScreenFrame::SetPalette(CPalette* palette, bool allEntries) {
    if (!palette || !palette->HasData() || palette->GetKind() != kPaletteRGB)
        return;
    if (palette != GetPaletteIfAllocated())
        CFrame::SetPalette(palette);
    CPalette* own = GetPaletteIfAllocated();
    if (!own || !own->HasData())
        return;
    own->SetColorIndex(0, 0, 0, 0);
    own->SetColorIndex(255, 255, 255, 255);

    CPalette& gamma = GammaPalette();
    gamma.Allocate(kPaletteRGB);
    // Only brightening shows in the palette: brightness 1.5 adds 64 to every channel, so 220
    // becomes 255 after clamping, and brightness at or below 1.01 adds nothing.
    const int32_t add = m_Brightness > 1.01f ? int32_t((m_Brightness - 1.0f) * 128.0f) : 0;
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t rgb[3];
        own->GetRGB(i, &rgb[0], &rgb[1], &rgb[2]);
        for (uint32_t& channel : rgb) {
            const int32_t value = int32_t(channel) + add;
            channel = uint32_t(value < 0 ? 0 : (value > 255 ? 255 : value));
        }
        gamma.SetColorIndex(i, rgb[0], rgb[1], rgb[2]);
    }
    SDL_Surface* surface = Surface();
    if (surface && surface->format->BitsPerPixel == 8) {
        SDL_Color colours[256];
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t red, green, blue;
            gamma.GetRGB(i, &red, &green, &blue);
            // The system's own entries stay black unless every entry is asked for.
            if (!allEntries && (i < 10 || i >= 245))
                red = green = blue = 0;
            colours[i].r = Uint8(red);
            colours[i].g = Uint8(green);
            colours[i].b = Uint8(blue);
        }
        SDL_SetPalette(surface, SDL_LOGPAL | SDL_PHYSPAL, colours, 0, 256);
    }
    // The lookups take the palette without brightening; deeper screens brighten through the
    // substituted blit type instead.
    CBlitType::Set8To16BitLookups(own);
}

void CScreenFrame::DrawFadePicture(CFrame* picture, CRect* sourceRect, CRect* destRect, CBlitType* blitType) {
    // An 8-bit screen fades by palette alone, so nothing is redrawn.
    if (!picture || GetBitDepth() == 8)
        return;
    // Blit takes its rectangles as writable, so copies keep the caller's rectangles unchanged for
    // the next step's draw.
    if (sourceRect && destRect && blitType) {
        CRect source = *sourceRect;
        CRect dest = *destRect;
        Blit(picture, &source, &dest, blitType);
    } else {
        // Without all three, the whole picture is drawn through BlitNormal.
        Blit(picture, 0, 0, &BlitNormal);
    }
    Flip();
}

// Only in full screen, steps the palette linearly from the current one to target over milliseconds
// and draws the picture at each step; windowed, it goes straight to applying target through
// SetPalette, which ignores a target that is not RGB with data. A zero duration applies target at
// once.
void CScreenFrame::FadeToPalette(CFrame* picture, CRect* sourceRect, CRect* destRect, CBlitType* blitType,
                                 CPalette* target, uint32_t milliseconds, bool allEntries) {
    if (m_FullScreen && target && target->HasData() && target->GetKind() == kPaletteRGB) {
        CPalette& start = StartPalette();
        CPalette& work = WorkPalette();
        if (const CPalette* current = GetPaletteIfAllocated())
            start.Set(current);
        // With no current palette the start is the target itself, so the steps change nothing.
        if (!start.HasData())
            start.Set(target);
        work.Allocate(kPaletteRGB);
        const uint32_t begin = GetTimeTest();
        uint32_t frame = begin;
        for (;;) {
            const uint32_t elapsed = GetTimeTest() - begin;
            if (elapsed >= milliseconds)
                break;
            // f runs from 0 toward 1; halfway through, an entry going from 0 to 200 is 100.
            const float f = float(elapsed) / float(milliseconds);
            const uint8_t* from = start.GetData();
            const uint8_t* to = target->GetData();
            uint8_t* out = work.GetData();
            // 768 bytes: 256 entries of red, green and blue.
            for (uint32_t i = 0; i < 768; ++i)
                out[i] = uint8_t(int32_t((float(to[i]) - float(from[i])) * f + float(from[i])));
            SetPalette(&work, allEntries);
            DrawFadePicture(picture, sourceRect, destRect, blitType);
            RestAfterFrame(&frame);
        }
    }
    SetPalette(target, allEntries);
    // After the palette settles, deeper screens draw the picture four more times.
    if (picture && GetBitDepth() != 8)
        for (int i = 0; i < 4; ++i)
            DrawFadePicture(picture, sourceRect, destRect, blitType);
}

void CScreenFrame::FadeToBlack(CFrame* picture, CRect* sourceRect, CRect* destRect, CBlitType* blitType,
                               uint32_t milliseconds) {
    // All entries take part, so the system entries fade too.
    FadeToPalette(picture, sourceRect, destRect, blitType, &BlackPalette(), milliseconds, true);
}

// ---------------------------------------------------------------------------
// Start-up video settings and resolution operations

void CVideoSettings::Init(uint32_t width, uint32_t, uint32_t) {
    // Width and height are read and written back, with 800 x 600 as the default, so the file
    // always holds them.
    const char* ini = ConfigFile.GetFileName();
    const char* section = ConfigFile.GetSectionName();
    // The size is kept for the settings file only: the mode is always 800 x 600.
    WriteINIInt(ini, section, "Screen Width", ReadINIInt(ini, section, "Screen Width", int(kScreenWidth)));
    WriteINIInt(ini, section, "Screen Height", ReadINIInt(ini, section, "Screen Height", int(kScreenHeight)));

    int depth = ReadINIInt(ini, section, "Screen Bit Depth", 16);
    if (HalGetCommandLineIsOptionPresent("/ScreenBitDepth"))
        depth = HalGetCommandLineNumberAfterOption("/ScreenBitDepth", depth);
    DesiredBitDepth = uint32_t(depth);

    CScreenFrameSetInited();
    // The first mode opens at 16 bits, whatever depth is desired.
    CFrame::SetDefaultGraphicBitDepth(16);
    CScreenFrame* screen = CScreenFrame::Instance();
    const bool fullScreen = ReadINIInt(ini, section, "Full Screen", 1) != 0;
    // Everything after this draws onto the surface: without a mode there is no
    // way on.
    if (!screen->SetFullScreen(fullScreen))
        FatalError("FATAL ERROR", "Couldn't set resolution");
    // Only a zero width makes the desired depth the default for later frames and modes.
    if (width == 0)
        CFrame::SetDefaultGraphicBitDepth(DesiredBitDepth);
    screen->SetGammaCorrection(ReadINIFloat(ini, section, "Screen Brightness", 1.0f));
}

bool CVideoSettings::SetResolution(uint32_t width, uint32_t height, uint32_t depth) {
    if (depth == 0)
        depth = DesiredBitDepth;
    CScreenFrame* screen = CScreenFrame::Instance();
    uint32_t w = width, h = height, d = depth;
    bool result = screen->SetResolution(&w, &h, &d, d);
    // A failed 24-bit mode is retried at 32 bits.
    if (!result && depth == 24) {
        w = width;
        h = height;
        d = 32;
        result = screen->SetResolution(&w, &h, &d, d);
    }
    if (!result)
        FatalError("FATAL ERROR", "Couldn't set resolution");
    return result;
}

void CVideoSettings::ChangeResolution(uint32_t width, uint32_t height) {
    // Depth 0 selects DesiredBitDepth, and the sizes written afterwards are the ones the screen
    // really has.
    SetResolution(width, height, 0);
    GetEngineNotices()->ChangedResolution();
    CScreenFrame* screen = CScreenFrame::Instance();
    WriteINIInt(ConfigFile.GetFileName(), ConfigFile.GetSectionName(), "Screen Width", int(screen->GetWidth()));
    WriteINIInt(ConfigFile.GetFileName(), ConfigFile.GetSectionName(), "Screen Height", int(screen->GetHeight()));
}

void CVideoSettings::Force640x480() {
    CScreenFrame* screen = CScreenFrame::Instance();
    // Nothing changes when the screen is already 640 x 480.
    if (screen->GetWidth() != 640 || screen->GetHeight() != 480)
        ChangeResolution(640, 480);
}
