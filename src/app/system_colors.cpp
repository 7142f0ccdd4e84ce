#include "app/system_colors.h"

#include "color/color_value.h"

#include <QApplication>
#include <QPalette>

namespace huebench {

namespace {

struct TRoleOf {
    std::uint8_t Index;
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// The system color indices that have a counterpart in the desktop's palette; the rest (caption
// gradients, borders and the like) keep their usual defaults.
constexpr TRoleOf kRoles[] = {
    {4, QPalette::Active, QPalette::Window},            // menu
    {5, QPalette::Active, QPalette::Base},              // window
    {7, QPalette::Active, QPalette::WindowText},        // menu text
    {8, QPalette::Active, QPalette::Text},              // window text
    {13, QPalette::Active, QPalette::Highlight},        // highlight
    {14, QPalette::Active, QPalette::HighlightedText},  // highlight text
    {15, QPalette::Active, QPalette::Button},           // button face
    {16, QPalette::Active, QPalette::Mid},              // button shadow
    {17, QPalette::Disabled, QPalette::Text},           // gray text
    {18, QPalette::Active, QPalette::ButtonText},       // button text
    {20, QPalette::Active, QPalette::Light},            // button highlight
    {21, QPalette::Active, QPalette::Shadow},           // 3D dark shadow
    {22, QPalette::Active, QPalette::Midlight},         // 3D light
    {23, QPalette::Active, QPalette::ToolTipText},      // tooltip text
    {24, QPalette::Active, QPalette::ToolTipBase},      // tooltip background
    {26, QPalette::Active, QPalette::Link},             // hot-tracked item
    {30, QPalette::Active, QPalette::Window},           // menu bar
};

}  // namespace

BgrColor TSystemColors::Color(std::uint8_t index)
{
    for (const TRoleOf& r : kRoles)
        if (r.Index == index) {
            const QColor c = QApplication::palette().color(r.Group, r.Role);
            return MakeBgrColor(std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue()));
        }
    return DefaultSystemColor(index);
}

TSystemColors::TSystemColors() : previous_(SetSystemColorProvider(&TSystemColors::Color)) {}

TSystemColors::~TSystemColors()
{
    SetSystemColorProvider(previous_);
}

}  // namespace huebench
