#pragma once

// One table per form: every control with its class, object name, parent,
// geometry, named address (or text), image, the lettering that the form's
// background carries for it, and further properties. The add-on builds its
// form from the table; the image generator letters the background from the
// same table, so captions and controls cannot drift apart. Plain data, so
// the image generator can include it without the widget library.

#include <cstddef>

namespace FormTable {

enum class Kind {
    Dial,           // CDial
    OnOffButton,    // COnOffButton
    Popup,          // CPopup
    PullDownMenu,   // CPullDownMenu
    TextSlider,     // CTextSlider
    RadioButton,    // CRadioButton
    HotspotLabel,   // CHotspotLabel
    PixmapSwitcher, // CPixmapSwitcher
    NameEditor,     // CNameEditor
    Fader,          // CFader
    LabelDisplay,   // CLabelDisplay
    StateDisplay,   // StateDisplayWidget
    TabWidget,      // CTabWidget (pages are Kind::Page children, in order)
    Label,          // QLabel with `address` as its text
    Frame,          // QFrame
    ButtonGroup,    // QFrame holding an exclusive QButtonGroup of its radio buttons
    PushButton,     // QPushButton with `address` as its text
    CheckBox,       // QCheckBox with `address` as its text
    ComboBox,       // QComboBox
    LineEdit,       // QLineEdit
    Widget,         // plain QWidget
    Page,           // a page of the TabWidget or stacked widget named as parent; `address` is its title
    Caption,        // no widget: lettering on the background only
    Custom,         // made by the form's own factory (graphs, keyboards)
};

// Where a control's caption is lettered, relative to its geometry.
enum class CaptionAt { Above, Below, Left, Right, Inside };

struct Item {
    Kind kind;
    const char* name;    // object name; for Caption an id of its own
    const char* parent;  // object name of the parent; null or "": the form's root
    int x, y, w, h;
    const char* address = nullptr; // named address of bound controls; text of labels and buttons
    const char* image = nullptr;   // combined image or background picture, by file name
    const char* caption = nullptr; // lettering drawn on the background for this item
    const char* props = nullptr;   // "key=value;key=value": properties set by name after the class defaults
    CaptionAt captionAt = CaptionAt::Above;
    int captionSize = 7;           // caption point size
};

template <std::size_t N>
constexpr std::size_t count(const Item (&)[N])
{
    return N;
}

} // namespace FormTable

// A form that keeps one pointer per control, under the control's object
// name, lists its controls once as X(Class, objectName) entries of a macro;
// the class declares the members from that list with CORLISS_FORM_MEMBER
// and its constructor fills them with FormBuilder::take.
#define CORLISS_FORM_MEMBER(Class, name) Class* name = nullptr;
