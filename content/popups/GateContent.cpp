#include "content/popups/GateContent.h"

#include <string>

#include "content/toolkit/Icons.h"
#include "content/toolkit/Widgets.h"

namespace content {

namespace {

// The app lays the gate out on these sizes (title band, number row, bar).
constexpr int kPanelWidth = 560;
constexpr int kPanelHeight = 340;
constexpr int kTitleBand = 70;
constexpr int kNumberDiameter = 112;
constexpr int kBarWidth = 380;
constexpr int kBarHeight = 30;

// A calm panel with a shield badge in the title band: the gate is for the grown-ups. The
// right corner is left free for the close button.
Canvas gatePanel() {
    Canvas c = Widgets::panel(kPanelWidth, kPanelHeight, palette::purple, kTitleBand, 36);
    c.circle(46, kTitleBand / 2.0 + 2, 22, palette::yellow, palette::outline, 4);
    Icons::shield(c, 46, kTitleBand / 2.0 + 2, 28, palette::purple);
    return c;
}

Canvas barTrack() {
    Canvas c(kBarWidth, kBarHeight);
    c.roundedRect(2, 2, kBarWidth - 4, kBarHeight - 4, kBarHeight / 2.0 - 2,
                  palette::grey.lighter(0.5), palette::outline, 4);
    return c;
}

// Drawn without an outline: it fills the track from the left, inside the track's border.
Canvas barFill() {
    Canvas c(kBarWidth, kBarHeight);
    c.roundedRect(6, 6, kBarWidth - 12, kBarHeight - 12, kBarHeight / 2.0 - 6, palette::green,
                  palette::outline, 0);
    return c;
}

}  // namespace

void writeParentalGate(Output& out) {
    const std::string folder = "common/img/popup/gate/";
    out.write(folder + "popup.png", gatePanel().toPng());
    out.write(folder + "number.png",
              Widgets::roundButton(kNumberDiameter, palette::orange).toPng());
    out.write(folder + "bar_back.png", barTrack().toPng());
    out.write(folder + "bar.png", barFill().toPng());
}

}  // namespace content
