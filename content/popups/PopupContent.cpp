#include "content/popups/PopupContent.h"

#include <cairo.h>

#include <string>

#include "content/popups/GateContent.h"
#include "content/shared/Splash.h"
#include "content/toolkit/Icons.h"
#include "content/toolkit/Widgets.h"

namespace content {

namespace {

const Colour kButtonBlue = palette::blue;
const Colour kButtonGreen = Colour::hex(0x2f9e44);

void writePng(Output& out, const std::string& path, const Canvas& canvas) {
    out.write(path, canvas.toPng());
}

// The message box panel is stretched as nine slices (thirds), so everything that must not stretch
// (corners, border, shadow) stays inside the outer 50 pixels and the middle is flat.
Canvas toastPanel() {
    Canvas c(150, 150);
    c.roundedRect(4, 9, 142, 138, 34, palette::outline.withAlpha(0.3), palette::outline, 0);
    c.roundedRect(4, 4, 142, 138, 34, palette::cream, palette::outline, 6);
    return c;
}

Canvas closeButton() {
    Canvas c = Widgets::roundButton(64, palette::red);
    Icons::cross(c, 32, 31, 34, palette::white);
    return c;
}

// A soft round badge behind the big icon of a notice.
Canvas iconBadge(int width, int height, Colour colour,
                 void (*icon)(Canvas&, double, double, double, Colour), Colour iconColour) {
    Canvas c(width, height);
    c.circle(width / 2.0, height / 2.0, height / 2.0 - 4, colour.lighter(0.6), colour, 5);
    icon(c, width / 2.0, height / 2.0, height * 0.62, iconColour);
    return c;
}

Canvas wifiIcon() {
    Canvas c = iconBadge(150, 130, palette::sky, Icons::wifi, palette::sky);
    c.circle(118, 28, 22, palette::red);
    c.text("!", 118, 29, 32, palette::white, Font::Round);
    return c;
}

Canvas maintenanceIcon() {
    Canvas c = iconBadge(150, 130, palette::orange, Icons::gear, palette::yellow);
    Icons::wrench(c, 75, 65, 80, palette::grey);
    return c;
}

Canvas privacyIcon() {
    return iconBadge(130, 130, palette::teal, Icons::shield, palette::sky);
}

Canvas settingsPanel() {
    Canvas c = Widgets::panel(702, 330, palette::sky, 56, 36);
    const double titleWidth = c.textWidth("Settings", 32);
    Icons::gear(c, 351 - titleWidth / 2 - 8, 30, 36, palette::yellow);
    c.text("Settings", 351 + 22, 30, 32, palette::white, Font::Round, palette::outline, 4);
    return c;
}

Canvas noticePanel(Colour accent) {
    Canvas c = Widgets::panel(600, 400, accent, 0, 40);
    for (int i = 0; i < 2; ++i) {  // two small stars in the top corners
        c.star(i == 0 ? 48 : 552, 48, 16, 7, 5, accent, palette::outline, 3, i * 15);
    }
    return c;
}

void writeToast(Output& out) {
    writePng(out, "image/toast/background.png", toastPanel());
    writePng(out, "image/toast/button.png", Widgets::pillButton(180, 64, kButtonBlue));
}

void writeOption(Output& out) {
    const std::string folder = "common/img/popup/option/";
    writePng(out, folder + "popup_back_4.png", settingsPanel());
    writePng(out, folder + "button_close.png", closeButton());
    writePng(out, folder + "icon_setup_privacy.png", privacyIcon());
    writePng(out, folder + "button.png", Widgets::pillButton(260, 64, kButtonBlue));
}

void writeNotices(Output& out) {
    const std::string network = "common/img/popup/network/";
    writePng(out, network + "popup_back_3.png", noticePanel(palette::sky));
    writePng(out, network + "icon_wifi.png", wifiIcon());
    writePng(out, network + "button.png", Widgets::pillButton(200, 64, kButtonBlue));
    const std::string maintenance = "common/img/popup/maintenance/";
    writePng(out, maintenance + "popup_back_3.png", noticePanel(palette::orange));
    writePng(out, maintenance + "icon_maintenance.png", maintenanceIcon());
    writePng(out, maintenance + "button.png", Widgets::pillButton(200, 64, kButtonBlue));
}

void writeAdPopup(Output& out) {
    const std::string folder = "common/img/popup/adpopup/";
    writePng(out, folder + "button_close.png", closeButton());
    writePng(out, folder + "button.png", Widgets::pillButton(260, 70, kButtonGreen));
}

// --- consent scene -------------------------------------------------------------------------

constexpr int kConsentWidth = 760;
constexpr int kConsentHeight = 420;
constexpr int kFormWidth = 660;
constexpr int kFormHeight = 70;

Canvas consentBackground() {
    Canvas c(1024, 614);
    c.verticalGradient(0, 0, 1024, 614, Colour::hex(0x9ad8ff), Colour::hex(0xe3f6ff));
    shared::drawCloud(c, 120, 90, 1.0);
    shared::drawCloud(c, 900, 130, 0.8);
    shared::drawHills(c, 500);
    for (int i = 0; i < 6; ++i) {
        c.star(60 + i * 180, 560 - (i % 2) * 20, 14, 6, 5, palette::yellow, palette::outline, 3,
               i * 12);
    }
    return c;
}

// The language variants share the layout (the scene lays the same rows on both); they differ
// only in the colour of the two stars on the header.
Canvas consentPanel(Colour stars) {
    Canvas c = Widgets::panel(kConsentWidth, kConsentHeight, palette::yellow, 110, 40);
    c.star(52, 56, 20, 9, 5, stars, palette::outline, 3, -12);
    c.star(kConsentWidth - 52, 56, 20, 9, 5, stars, palette::outline, 3, 12);
    return c;
}

// The plain row frame lies above the selected one (both at the same depth, plain added last),
// so it is translucent and the selected frame is larger: a checked row glows through and
// around it.
Canvas formFrame(int width) {
    Canvas c(width, kFormHeight);
    c.roundedRect(3, 3, width - 6, kFormHeight - 6, 20, palette::white.withAlpha(0.55),
                  palette::outline.withAlpha(0.6), 3);
    return c;
}

Canvas formSelected(int width) {
    Canvas c(width + 16, kFormHeight + 16);
    c.roundedRect(3, 3, width + 10, kFormHeight + 10, 26, palette::yellow.lighter(0.4),
                  palette::orange, 6);
    return c;
}

Canvas checkBox(bool checked) {
    Canvas c(44, 44);
    c.roundedRect(4, 4, 36, 36, 9, checked ? palette::green : palette::white, palette::outline, 4);
    if (checked) Icons::tick(c, 22, 22, 30, palette::white);
    return c;
}

void writePrivacy(Output& out) {
    const std::string folder = "common/img/popup/privacy/";
    out.write(folder + "background.jpg", consentBackground().toJpeg(90));
    writePng(out, folder + "popup.png", consentPanel(palette::pink));
    writePng(out, folder + "popup_en.png", consentPanel(palette::sky));
    writePng(out, folder + "form.png", formFrame(kFormWidth));
    writePng(out, folder + "form_en.png", formFrame(kFormWidth));
    writePng(out, folder + "form_select.png", formSelected(kFormWidth));
    writePng(out, folder + "form_select_en.png", formSelected(kFormWidth));
    writePng(out, folder + "check.png", checkBox(false));
    writePng(out, folder + "check_select.png", checkBox(true));
    writePng(out, folder + "button_off.png", Widgets::pillButton(240, 64, palette::grey));
    // The scene writes the Accept label in dark brown, so the enabled button is a light green.
    writePng(out, folder + "button_on.png", Widgets::pillButton(240, 64, palette::green));
}

}  // namespace

void generatePopups(Output& out) {
    writeToast(out);
    writeOption(out);
    writeNotices(out);
    writeAdPopup(out);
    writePrivacy(out);
    writeParentalGate(out);
}

}  // namespace content
