#pragma once

#include <array>
#include <cstdint>

#include "WindowView.h"
#include "form/PictureSizes.h"

// The design of the program's one window, stated once for every toolkit that
// draws it: names, captions, texts, sizes in pixels at 96 pixels per inch,
// fonts and colours. A window reads its look from here and adds only what its
// toolkit needs to draw it.
namespace design {

struct Size {
    int width;
    int height;
};

struct Margins {
    int left;
    int top;
    int right;
    int bottom;
};

struct Colour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    bool operator==(const Colour&) const = default;
};

struct Font {
    const char16_t* face;
    int pixelHeight;  // the character height
    bool bold = false;
    bool underline = false;
};

// --- The window ---

inline constexpr char kFormName[] = "Form1";
inline constexpr char16_t kCaption[] = u"Tolvex Send Data";
inline constexpr Size kClientSize{612, 233};
inline constexpr Font kBaseFont{u"Tahoma", 11};

// --- Information band: two groups of items left and right of a separator ---

inline constexpr char kInformationBandName[] = "dxLayoutControl1";
inline constexpr char kRootGroupName[] = "dxLayoutControl1Group_Root";
inline constexpr char kLeftGroupName[] = "dxLayoutGroup1";
inline constexpr char kSeparatorName[] = "dxLayoutSeparatorItem1";
inline constexpr char kRightGroupName[] = "dxLayoutGroup2";
inline constexpr int kInformationBandHeight = 125;
// Around the groups within the band, and between a group and the separator.
inline constexpr Margins kRootGroupMargins{6, 10, 6, 9};
inline constexpr int kGroupSpacing = 5;
inline constexpr int kSeparatorWidth = 1;
inline constexpr int kRuleWidth = 1;  // the rule along the information band's bottom edge
// Within a group: between a caption and its value, and between items.
inline constexpr int kCaptionSpacing = 3;
inline constexpr int kItemSpacing = 9;

enum class Group { Left, Right };

// One item: a caption followed by a value label, which the send cycle fills.
struct Item {
    Group group;
    const char* captionName;  // the caption's object name
    const char16_t* caption;
    const char* valueName;  // the value label's object name
    cycle::ValueLabel value;
};

// Each group's items top to bottom, the left group's first.
inline constexpr std::array<Item, 9> kItems{{
    {Group::Left, "dxLayoutItem1", u"Байгууллагын Регистер №:", "cxLabel1",
     cycle::ValueLabel::cxLabel1},
    {Group::Left, "dxLayoutItem2", u"Салбарын №:", "cxLabel2", cycle::ValueLabel::cxLabel2},
    {Group::Left, "dxLayoutItem3", u"posId:", "cxLabel3", cycle::ValueLabel::cxLabel3},
    {Group::Left, "dxLayoutItem4", u"Илгээгдээгүй баримтын тоо:", "cxLabel4",
     cycle::ValueLabel::cxLabel4},
    {Group::Left, "dxLayoutItem5", u"Үлдсэн сугалааны тоо:", "cxLabel9",
     cycle::ValueLabel::cxLabel9},
    {Group::Right, "dxLayoutItem6", u"PosApi сангийн ажиллагаа:", "cxLabel5",
     cycle::ValueLabel::cxLabel5},
    {Group::Right, "dxLayoutItem7", u"Мэдээллийн сан:", "cxLabel6", cycle::ValueLabel::cxLabel6},
    {Group::Right, "dxLayoutItem8", u"Интернэт орчин:", "cxLabel7", cycle::ValueLabel::cxLabel7},
    {Group::Right, "dxLayoutItem9", u"Database - ийн зам:", "cxLabel8",
     cycle::ValueLabel::cxLabel8},
}};

// Value labels keep their size whatever their text; their text is right-aligned.
// Left items keep their design width; right items stretch across their group,
// their values keeping to its right edge.
inline constexpr Size kLeftValueSize{142, 14};
inline constexpr Size kRightValueSize{141, 14};
inline constexpr Font kValueFont{u"Tahoma", 12};
inline constexpr Font kRegisterNumberFont{u"Tahoma", 12, true, true};  // cxLabel1 alone

constexpr Size ValueSize(Group group) {
    return group == Group::Left ? kLeftValueSize : kRightValueSize;
}

constexpr Font ValueFont(cycle::ValueLabel value) {
    return value == cycle::ValueLabel::cxLabel1 ? kRegisterNumberFont : kValueFont;
}

// --- Picture band: logo, moving dots, emblem ---

inline constexpr char kPictureBandName[] = "Panel2";
inline constexpr char kLogoName[] = "Image2";
inline constexpr char kIndicatorName[] = "ActivityIndicator1";
inline constexpr char kEmblemName[] = "Image4";
inline constexpr int kPictureBandHeight = 64;
inline constexpr int kPanelBorder = 1;  // the look's panel frame
// Each picture's box, and the picture fitted into it, its proportions kept:
// the 50 x 58 logo into its control, the square emblem into a square as wide
// as its control. The build makes both at these sizes (PictureSizes.cmake),
// and each window draws them centred in their controls.
inline constexpr Size kLogoBox{picture_sizes::kLogoBoxWidth, picture_sizes::kLogoBoxHeight};
inline constexpr Size kLogoSize{picture_sizes::kLogoWidth, picture_sizes::kLogoHeight};
inline constexpr Size kEmblemBox{picture_sizes::kEmblemBoxWidth, picture_sizes::kEmblemBoxHeight};
inline constexpr Size kEmblemSize{picture_sizes::kEmblemWidth, picture_sizes::kEmblemHeight};
static_assert(kLogoBox.height <= kPictureBandHeight - 2 * kPanelBorder &&
                  kEmblemBox.height <= kPictureBandHeight - 2 * kPanelBorder,
              "the pictures stand within the picture band's frame");
inline constexpr int kDefaultMargin = 3;
inline constexpr Margins kIndicatorMargins{20, kDefaultMargin, 20, kDefaultMargin};
// What assistive tools call the pictures: the logo, and the electronic
// receipt service's logo.
inline constexpr char16_t kLogoAccessibleName[] = u"Лого";
inline constexpr char16_t kEmblemAccessibleName[] = u"Цахим баримтын үйлчилгээний лого";

// --- Status band: the status text and, after a failed cycle, the close button ---

inline constexpr char kStatusBandName[] = "cxGroupBox1";
inline constexpr char kStatusName[] = "lblStatus";
inline constexpr char kCloseButtonName[] = "btnClose";
inline constexpr int kStatusBandHeight =
    kClientSize.height - kInformationBandHeight - kPictureBandHeight;
inline constexpr Font kStatusFont{u"Segoe UI", 16};
// The status text keeps this far from the band's edges and from the close
// button; it wraps within, and what does not fit ends with "…".
inline constexpr Margins kStatusTextMargins{6, 2, 6, 2};
// The text the window is designed with, set again when the cycle starts.
inline constexpr char16_t kWaitingText[] =
    u"Татварын ерөнхий газарт гүйлгээг илгээж байна. Түр хүлээнэ үү ... ";
inline constexpr char16_t kCloseCaption[] = u"Хаах";
inline constexpr Size kCloseButtonSize{75, 30};
// The status after certain failures; nothing turns it back.
inline constexpr Colour kStatusRed{255, 0, 0};

// --- The window's own look, "TheBezier": light and flat, with its own dark text ---

namespace look {
inline constexpr Colour kWindow{0xf3, 0xf5, 0xf8};  // the window and the status band
inline constexpr Colour kInformationBand{0xff, 0xff, 0xff};
inline constexpr Colour kRule{0xdd, 0xe2, 0xe8};  // under the information band; the separator
inline constexpr Colour kPanel{0xfb, 0xfc, 0xfd};
inline constexpr Colour kPanelFrame{0xd3, 0xd9, 0xe1};
inline constexpr Colour kButton{0xff, 0xff, 0xff};
inline constexpr Colour kButtonFrame{0xb8, 0xc1, 0xcd};
inline constexpr Colour kButtonHover{0xea, 0xf1, 0xfb};
inline constexpr Colour kButtonHoverFrame{0x6f, 0x9b, 0xd8};
inline constexpr Colour kButtonPressed{0xd6, 0xe4, 0xf7};
inline constexpr Colour kButtonPressedFrame{0x3f, 0x78, 0xc9};  // also the focused frame
inline constexpr int kButtonRadius = 3;
inline constexpr int kButtonPadding = 10;  // left and right of the caption
inline constexpr Colour kDots{0x2b, 0x6c, 0xc4};
// Captions, values, the status and the button's caption: drawn on the look's
// light backgrounds, they take the look's dark text, never the desktop's
// colour scheme, which may be light on dark.
inline constexpr Colour kText{0x1f, 0x23, 0x29};
}  // namespace look

}  // namespace design
