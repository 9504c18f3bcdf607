#pragma once
// The advertisement box at the top of the scoreboard: a rotating series of
// 144 x 146 pictures (the distribution channel's own pictures beside the
// program, then every frame of the game's data named "Advertisement"). Every
// 10 seconds it turns to the next picture in a 1.5-second transition where six
// vertical strips fold over one after another like turning slats. The box is
// drawn into the background composite, so it asks the game object to rebuild
// its area only when the picture changes.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/Point.h"
#include "images/Frame.h"

class CFrameInterface;

class CScoreboardAdvertisement {
public:
    static constexpr uint32_t kWidth = 144;
    static constexpr uint32_t kHeight = 146;
    static constexpr uint32_t kStrips = 6;
    static constexpr uint32_t kStripWidth = kWidth / kStrips;
    static constexpr float    kSecondsPerImage = 10.0f;
    static constexpr float    kTransitionRate = 0.6666667f;     // per second: 1.5 s in all
    static constexpr uint32_t kTurnStyle = 2;                   // strips starting one after another

    // How one strip looks partway through a turn: the previous picture squeezed
    // into the columns left of the fold, the new one right of it, each darkened.
    struct CStripTurn {
        float       m_Turn;                             // 1 unturned .. 0 turned
        int32_t     m_Fold;                             // column of the fold within the box
        uint8_t     m_PreviousDarkness;                 // alpha of black over the previous picture's part
        uint8_t     m_CurrentDarkness;                  // alpha of black over the new picture's part
    };
    static CStripTurn       GetStripTurn(uint32_t style, float transition, uint32_t strip);

                            CScoreboardAdvertisement(); // builds the picture list; Instance() when none is
                            ~CScoreboardAdvertisement();
                            CScoreboardAdvertisement(const CScoreboardAdvertisement&) = delete;
    CScoreboardAdvertisement& operator=(const CScoreboardAdvertisement&) = delete;

    static CScoreboardAdvertisement* Instance()         { return s_pInstance; }    // null until one exists

    void                    Update(float dt);
    void                    Draw(CFrameInterface* target);  // at the layout's position
    void                    ForceRotation();            // turn to the next picture now
    void                    InvalidateAdvertisementPortionOfScreen();

    // A JPEG beside the program, else as named (relative to the working
    // folder); false for an empty name or a file that does not load.
    bool                    AddExternalJpegAdvertisementFrame(const char* fileName);
    void                    AddAdvertisementFrame(CFrameInterface* source);     // centred on a new picture
    void                    BuildListOfAdvertisementFrames();

    uint32_t                GetNumImages() const        { return m_Images.GetCount(); }
    CFrame*                 GetImage(uint32_t i) const  { return m_Images[i]; }
    float                   GetTransition() const       { return m_Transition; }
    float                   GetTimeToNextTurn() const   { return m_TimeToNextTurn; }
    uint32_t                GetCurrent() const          { return m_Current; }
    uint32_t                GetPrevious() const         { return m_Previous; }

private:
    void                    DestroyImages();
    void                    DrawStrip(CFrameInterface* target, int32_t x, int32_t y, uint32_t strip);
    void                    DrawSqueezed(CFrameInterface* target, const CFrame* image, uint32_t strip,
                                         const CRect& dest);

    float                   m_Transition;               // 1 at a turn's start, 0 at its end and when still
    float                   m_TimeToNextTurn;
    uint32_t                m_Current;                  // the picture shown, the target of a turn
    uint32_t                m_Previous;                 // the picture turned away from
    CArrayPOD<CFrame*>      m_Images;                   // owned
    uint32_t                m_TurnCounter;              // the picture last turned to
    CFrame                  m_StripCopy;                // scratch of a turn's drawing
    CFrame                  m_Squeezed;

    static CScoreboardAdvertisement* s_pInstance;
};
