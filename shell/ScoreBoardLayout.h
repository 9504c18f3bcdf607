#pragma once
// Where the scoreboard puts everything: one general object "UI Layout" holding
// the scoreboard's labels, numbers, fonts and change effect, the advertisement
// box and the message board's rectangle. Texts and numbers are right-justified
// at their positions (the x values are right edges); the round banner alone is
// left-justified.

#include <cstdint>

#include "foundation/LocalizedText.h"
#include "foundation/Point.h"
#include "objects/Object.h"

class CFont;
class CSequence;

class CScoreBoardLayout : public CObject {
    DECLARE_CLASS_INFO(CScoreBoardLayout)
public:
                            CScoreBoardLayout()         { InitProperties(); ResetToDefault(); }
                            ~CScoreBoardLayout() override { FreeProperties(); }

    static CScoreBoardLayout& Instance();               // the one of "UI Layout"

    // The list items the indexes name; null only with an empty list.
    CFont*                  GetNumbersFont() const;
    CFont*                  GetLabelFont() const;
    CFont*                  GetHighlightedNumbersFont() const;
    CFont*                  GetLevelNameFont() const;
    CSequence*              GetNumberChangedEffect() const;

    CLocalizedStringProperty m_TimeLabel;               // "Time Label"
    CPoint                  m_TimeLabelPosition;        // "Time Label Position"
    CPoint                  m_TimePosition;             // "Time Position"
    CLocalizedStringProperty m_ScoreLabel;              // "Score Label"
    CPoint                  m_ScoreLabelPosition;       // "Score Label Position"
    CPoint                  m_ScorePosition;            // "Score Position"
    CLocalizedStringProperty m_SpeedLabel;              // "Speed Label"
    CPoint                  m_SpeedLabelPosition;       // "Speed Label Position"
    CPoint                  m_SpeedPosition;            // "Speed Position"
    CLocalizedStringProperty m_BallsLabel;              // "Balls Label"
    CPoint                  m_BallsLabelPosition;       // "Balls Label Position"
    CPoint                  m_BallsPosition;            // "Balls Position"
    CLocalizedStringProperty m_CoinsLabel;              // "Coins Label"
    CPoint                  m_CoinsLabelPosition;       // "Coins Label Position"
    CPoint                  m_CoinsPosition;            // "Coins Position"
    CLocalizedStringProperty m_CoinsOnLevelLabel;       // "Coins On Level Label"
    CPoint                  m_CoinsOnLevelLabelPosition;    // "Coins OnLevel Label Position"
    CLocalizedStringProperty m_CoinsOnLevelFormat;      // "Coins On Level Format": "%d[PickedUpCount]" is the count
    CPoint                  m_CoinsOnLevelPosition;     // "Coins On Level Position"
    CPoint                  m_RoundNamePrintPosition;   // "Round Name Print Position"
    CPoint                  m_RoundNameBoxPosition;     // "Round Name Box Position"
    CPoint                  m_RoundNameBoxSize;         // "Round Name Box Size": width, height
    unsigned int            m_NumbersFont;              // "Numbers Font", in FontList
    unsigned int            m_LabelFont;                // "Label Font"
    unsigned int            m_HighlightedNumbersFont;   // "Highlighted Numbers Font"
    unsigned int            m_LevelNameFont;            // "Level Name Font"
    unsigned int            m_NumberChangedEffect;      // "Number Changed Effect", in DefaultSequenceList
    float                   m_NumbersFlashDuration;     // "Numbers Flash Duration", seconds
    CPoint                  m_ChangedEffectOffset;      // "Changed Effect Offset"
};

// The advertisement box at the top of the scoreboard.
class CScoreBoardAdvertisementLayout : public CObject {
    DECLARE_CLASS_INFO(CScoreBoardAdvertisementLayout)
public:
                            CScoreBoardAdvertisementLayout() { InitProperties(); ResetToDefault(); }
                            ~CScoreBoardAdvertisementLayout() override { FreeProperties(); }

    static CScoreBoardAdvertisementLayout& Instance();

    CPoint                  m_Position;                 // "Position"
    CPoint                  m_Size;                     // "Size"
};

// The message board's rectangle.
class CDavUVidozaLayout : public CObject {
    DECLARE_CLASS_INFO(CDavUVidozaLayout)
public:
                            CDavUVidozaLayout()         { InitProperties(); ResetToDefault(); }
                            ~CDavUVidozaLayout() override { FreeProperties(); }

    static CDavUVidozaLayout& Instance();

    CPoint                  m_Position;                 // "Position"
    CPoint                  m_Size;                     // "Size"
};

// The general object "UI Layout": the three layouts above.
class CUILayout : public CObject {
    DECLARE_CLASS_INFO(CUILayout)
public:
                            CUILayout()                 { InitProperties(); ResetToDefault(); }
                            ~CUILayout() override       { FreeProperties(); }

    // Found by name in the general objects once; a missing item is the list's
    // fatal "not found" report, an item of another class a fatal error too.
    static CUILayout&       Instance();
    static void             ForgetLookUp();             // the next Instance looks the item up again

    CScoreBoardLayout*      m_pScoreBoard;              // "ScoreBoard Layout", owned
    CScoreBoardAdvertisementLayout* m_pAdvertisement;   // "Advertisement Layout", owned
    CDavUVidozaLayout*      m_pDavUVidoza;              // "Dav-U-Vidoza", owned
};
