// Controls of the dialog windows, created at run time and found by
// (window, name, index). Clicks reach the program as "<name>_Click".
#include "platform/controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/forms.h"
#include "platform/text.h"
#include "platform/ui_qt.h"

namespace plat {

namespace {

// Builds the tail of an error message. For example, name "Ok", index 2 and window 3 give "Ok(2) on
// dialog window 3"; with kNoIndex the parenthesis is left out.
std::string Describe(int n, const std::string& name, int index) {
  std::string s = name;
  if (index != kNoIndex) s += "(" + std::to_string(index) + ")";
  return s + " on dialog window " + std::to_string(n);
}

// A check box whose user click goes 0 -> 1 -> 0; a grayed (2) box goes to 0.
class CheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  // A user click goes from Unchecked to Checked, and from Checked or PartiallyChecked to
  // Unchecked. A click never passes through the grayed state, whatever Qt's own tristate cycle
  // would do.
  void nextCheckState() override {
    setCheckState(checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
  }
};

// The event is named after the control, and the index travels in the arguments. For example,
// control "Ok" with index 1 raises "Ok_Click" with args.index 1.
void RaiseClick(const std::string& name, int index) {
  EventArgs args;
  args.index = index;
  RaiseEvent(name + "_Click", args);
}

// The mnemonic letter of a caption ("&y" -> 'Y'), 0 when none.
char Mnemonic(const std::string& caption) {
  // The loop stops one character before the end, so a trailing lone '&' yields no letter. "&&" is
  // a literal ampersand and is skipped together with its partner; for example, "A&&&b" gives 'B'.
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    // The letter is upper-cased so that PressKey can compare it with an upper-cased key.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
  }
  return 0;
}

// Copies the palette, changes one role and sets the palette back. Callers set several roles in a
// row, and each call keeps the roles set by the calls before it.
void SetPaletteColour(QWidget* w, QPalette::ColorRole role, int colour) {
  QPalette p = w->palette();
  p.setColor(role, ui::ToQColor(colour));
  w->setPalette(p);
}

// Does nothing for a widget that is not a progress bar. The value is clamped into the range
// whichever way round the limits are, and written back to c.value so that Value reads the clamped
// number. For example, limits 0 and 100 with value 150 store 100. The bar shows the range and
// value rounded half to even, so 2.5 shows as 2.
void ShowProgress(ui::Control& c) {
  auto* bar = qobject_cast<QProgressBar*>(c.widget);
  if (!bar) return;
  double v = std::clamp(c.value, std::min(c.minimum, c.maximum), std::max(c.minimum, c.maximum));
  c.value = v;
  bar->setRange(static_cast<int>(RoundHalfEven(c.minimum)), static_cast<int>(RoundHalfEven(c.maximum)));
  bar->setValue(static_cast<int>(RoundHalfEven(v)));
}

void SetOptionChecked(QRadioButton* r, bool on) {
  if (on) {
    r->setChecked(true);
    return;
  }
  // An exclusive radio button refuses to clear itself; clear it alone.
  bool exclusive = r->autoExclusive();
  // Exclusivity is lifted only while the button is cleared and is then restored as it was, so the
  // button stays part of its group afterwards.
  r->setAutoExclusive(false);
  r->setChecked(false);
  r->setAutoExclusive(exclusive);
}

// Throws ControlError naming the control when it holds another kind of widget. The list operations
// below therefore get either a list or an exception, never a null pointer.
QListWidget* List(ui::Control& c) {
  auto* l = qobject_cast<QListWidget*>(c.widget);
  if (!l) throw ControlError("not a list box: " + c.name);
  return l;
}

// What a control shows of a program text: the text without its control
// characters (ShownText); a label keeps its line breaks. The program's text
// is kept beside it and is what the program reads back while the control
// still shows it, so that a text that passes a page unedited comes back as
// it was, byte for byte.
const char* const kProgramTextProperty = "sorvanProgramText";
// List items keep their program text in this item data role rather than in the widget property,
// since one list holds many texts.
constexpr int kProgramTextRole = Qt::UserRole + 7;

// Only labels keep their line breaks in what they show; every other kind gets the text as ShownQt
// makes it without them.
QString ShownIn(ControlKind kind, const std::string& text) {
  return ui::ShownQt(text, kind == ControlKind::Label);
}

// The program's text of what `shown` shows, kept as `kept`.
std::string ProgramTextOf(const QVariant& kept, ControlKind kind, const QString& shown) {
  // The kept text is returned only while it still produces exactly what the control shows. After
  // the user edits the control, or when nothing was kept, the shown text converted back with
  // FromQt is returned instead.
  if (kept.isValid()) {
    std::string text = kept.toByteArray().toStdString();
    if (ShownIn(kind, text) == shown) return text;
  }
  return ui::FromQt(shown);
}

// The program text of a list item, read from kProgramTextRole and checked against the text the
// item shows.
std::string ItemText(QListWidgetItem* item) {
  return ProgramTextOf(item->data(kProgramTextRole), ControlKind::ListBox, item->text());
}

// The text a control shows (a list: its current item).
QString WidgetText(const ui::Control& c) {
  if (auto* l = qobject_cast<QLabel*>(c.widget)) return l->text();
  if (auto* e = qobject_cast<QLineEdit*>(c.widget)) return e->text();
  if (auto* b = qobject_cast<QAbstractButton*>(c.widget)) return b->text();
  if (auto* g = qobject_cast<QGroupBox*>(c.widget)) return g->title();
  if (auto* lw = qobject_cast<QListWidget*>(c.widget)) return lw->currentItem() ? lw->currentItem()->text() : QString();
  return QString();
}

// Throws for an index outside 0..count-1 instead of returning null, so callers can use the result
// directly.
QListWidgetItem* Item(ui::Control& c, int item) {
  QListWidget* l = List(c);
  if (item < 0 || item >= l->count())
    throw ControlError("list item " + std::to_string(item) + " out of range in " + c.name);
  return l->item(item);
}

}  // namespace

namespace ui {

// Returns null for an unknown window. An entry whose widget pointer is empty counts as absent,
// even if its name and index match.
Control* FindControl(int n, const std::string& name, int index) {
  DialogWindow* dw = FindDialogWindow(n);
  if (!dw) return nullptr;
  for (Control& c : dw->controls)
    if (c.index == index && c.name == name && c.widget) return &c;
  return nullptr;
}

// Throws ControlError with Describe's text, for example "no control Ok(2) on dialog window 3".
Control& RequireControl(int n, const std::string& name, int index) {
  Control* c = FindControl(n, name, index);
  if (!c) throw ControlError("no control " + Describe(n, name, index));
  return *c;
}

// With alt, the key is upper-cased and the first enabled command button, in creation order, whose
// caption mnemonic matches is clicked. Without alt, Escape clicks the cancel button and any other
// key clicks the default button. Each is clicked only if it is set, present and enabled. Returns
// whether a click was made.
bool PressKey(int n, int key, bool alt) {
  DialogWindow* dw = FindDialogWindow(n);
  if (!dw) return false;
  if (alt) {
    char letter = static_cast<char>(std::toupper(key));
    for (Control& c : dw->controls) {
      if (c.kind != ControlKind::CommandButton || !c.widget || !c.widget->isEnabled()) continue;
      // The mnemonic is read from the caption the button shows now, so a caption changed by
      // SetText counts with its new letter.
      if (Mnemonic(FromQt(static_cast<QPushButton*>(c.widget.data())->text())) != letter) continue;
      ClickControl(n, c.name, c.index);
      return true;
    }
    return false;
  }
  // Any key other than Escape, such as Enter, goes to the default button.
  std::string name = key == Qt::Key_Escape ? dw->cancelButton : dw->defaultButton;
  int index = key == Qt::Key_Escape ? dw->cancelIndex : dw->defaultIndex;
  if (name.empty()) return false;
  Control* c = FindControl(n, name, index);
  // ClickControl would throw for a disabled control; this check makes the key do nothing instead,
  // as it also does for a button that has been deleted.
  if (!c || !c->widget->isEnabled()) return false;
  ClickControl(n, name, index);
  return true;
}

}  // namespace ui

namespace {

// A command button that raises its click; a hidden one (no width or height)
// is pressed by Alt and its mnemonic letter on the window.
QWidget* MakeCommandButton(int n, ui::DialogWindow* dw, QWidget* parent, const std::string& text, ui::Control& c) {
  // Name, index and size are copied out of `c` so that the lambdas capture plain values. `c` is a
  // record that CreateControl copies into the window's list only afterwards.
  const std::string name = c.name;
  const int index = c.index;
  const int width = c.width, height = c.height;
  auto* b = new QPushButton(ShownIn(ControlKind::CommandButton, text), parent);
  // Neither autoDefault nor default is set, so Qt's own default-button handling does not press
  // this button on Enter. The window's default is the one named by SetDefaultButton.
  b->setAutoDefault(false);
  b->setDefault(false);
  // The lambda looks the control up again before raising the click. A click that arrives after
  // DeleteControl, while the widget awaits deleteLater, therefore raises nothing.
  QObject::connect(b, &QPushButton::clicked, b, [n, name, index] {
    ui::QtEntry entry;
    if (ui::FindControl(n, name, index)) RaiseClick(name, index);
  });
  char letter = Mnemonic(text);
  // A hidden button is one with a width or height of 0 or less; CreateControl hides such widgets.
  if (letter && (width <= 0 || height <= 0)) {
    // A hidden button has no mnemonic of its own: Alt+letter on the window.
    auto* s = new QShortcut(QKeySequence(Qt::ALT | Qt::Key(letter)), dw->widget);
    s->setContext(Qt::WindowShortcut);
    // The shortcut acts through PressKey with alt. An earlier enabled button with the same
    // mnemonic letter is clicked in preference to this one.
    QObject::connect(s, &QShortcut::activated, b, [n, letter] {
      ui::QtEntry entry;
      ui::PressKey(n, letter, true);
    });
    // Stored on the record so that DeleteControl removes the shortcut together with its button.
    c.hotkey = s;
  }
  return b;
}

// The widget of control `c` (its kind, name, index and size set) on
// `parent`, with the signals that raise its events.
QWidget* MakeControlWidget(int n, ui::DialogWindow* dw, QWidget* parent, const std::string& text, ui::Control& c) {
  // Only check buttons and option buttons connect their clicks here; command buttons do so in
  // MakeCommandButton. Labels, edits, frames, lists and progress bars raise no events from this
  // code.
  const std::string name = c.name;
  const int index = c.index;
  const QString qtext = ShownIn(c.kind, text);
  QWidget* widget = nullptr;
  switch (c.kind) {
    case ControlKind::Label: {
      auto* l = new QLabel(qtext, parent);
      // Plain text format stops markup characters in a caption from being read as rich text. Word
      // wrap and top-left alignment match what TextCut and LabelLineCount measure.
      l->setTextFormat(Qt::PlainText);
      l->setWordWrap(true);
      l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      widget = l;
      break;
    }
    case ControlKind::EditBox:
      widget = new QLineEdit(qtext, parent);
      break;
    case ControlKind::TextBox: {
      auto* e = new QLineEdit(qtext, parent);
      // A TextBox is a read-only line edit that takes no focus, so the keyboard never stops on it.
      e->setReadOnly(true);
      e->setFocusPolicy(Qt::NoFocus);
      widget = e;
      break;
    }
    case ControlKind::CommandButton:
      widget = MakeCommandButton(n, dw, parent, text, c);
      break;
    case ControlKind::CheckBox: {
      auto* b = new CheckBox(qtext, parent);
      // clicked is emitted for user clicks but not for setCheckState. SetValue therefore changes
      // the box without raising a click, while ClickControl raises its click itself.
      QObject::connect(b, &QCheckBox::clicked, b, [n, name, index] {
        ui::QtEntry entry;
        if (ui::FindControl(n, name, index)) RaiseClick(name, index);
      });
      widget = b;
      break;
    }
    case ControlKind::OptionButton: {
      auto* b = new QRadioButton(qtext, parent);
      QObject::connect(b, &QRadioButton::clicked, b, [n, name, index] {
        ui::QtEntry entry;
        if (ui::FindControl(n, name, index)) RaiseClick(name, index);
      });
      widget = b;
      break;
    }
    case ControlKind::Frame:
      widget = new QGroupBox(qtext, parent);
      break;
    case ControlKind::ListBox: {
      auto* l = new QListWidget(parent);
      l->setSelectionMode(QAbstractItemView::SingleSelection);
      // No item is current until the program or the user makes one so: Qt
      // would make the first current as the list takes the focus and frame
      // it, which reads as chosen while nothing is.
      l->setCurrentIndex(QModelIndex());
      widget = l;
      break;
    }
    case ControlKind::ProgressBar: {
      auto* p = new QProgressBar(parent);
      p->setTextVisible(false);
      // A new bar's range is 0 to 100. CreateControl applies it through ShowProgress once the
      // record is stored.
      c.minimum = 0;
      c.maximum = 100;
      widget = p;
      break;
    }
  }
  return widget;
}

}  // namespace

// Throws when the window or its widget is missing. Any control with the same name and index is
// deleted first, so a second call replaces the control rather than duplicating it. Inside a frame,
// the record keeps window coordinates while the widget is placed relative to the frame. For
// example, a frame at (100,50) and a control at (110,70) put the widget at (10,20) inside the
// frame.
void CreateControl(int n, ControlKind kind, const std::string& name, int index, int x, int y,
                   int width, int height, const std::string& text, const std::string& frame,
                   int frameIndex) {
  ui::DialogWindow* dw = ui::FindDialogWindow(n);
  if (!dw || !dw->widget) throw ControlError("dialog window " + std::to_string(n) + " is not open");
  DeleteControl(n, name, index);
  QWidget* parent = dw->widget;
  int px = 0, py = 0;
  if (!frame.empty()) {
    ui::Control& f = ui::RequireControl(n, frame, frameIndex);
    parent = f.widget;
    px = f.x;
    py = f.y;
  }
  ui::Control c;
  c.kind = kind;
  c.name = name;
  c.index = index;
  c.x = x;
  c.y = y;
  c.width = width;
  c.height = height;
  QWidget* widget = MakeControlWidget(n, dw, parent, text, c);
  // The unaltered program text is kept on the widget, so Text returns it byte for byte while the
  // control still shows it unchanged.
  widget->setProperty(kProgramTextProperty, QByteArray::fromStdString(text));
  // The object name is, for example, "Ok_2", or plain "Ok" with kNoIndex. SetFocusSelectAll stores
  // this name, and Controls compares it to find the focused control.
  widget->setObjectName(QString::fromStdString(index == kNoIndex ? name : name + "_" + std::to_string(index)));
  // A negative width or height becomes 0 in the geometry, and the next line hides such a widget.
  widget->setGeometry(x - px, y - py, std::max(0, width), std::max(0, height));
  if (width <= 0 || height <= 0) widget->hide();
  else widget->show();
  c.widget = widget;
  dw->controls.push_back(c);
  // ShowProgress runs on the stored record because it writes the clamped value back into it.
  if (kind == ControlKind::ProgressBar) ShowProgress(dw->controls.back());
}

bool ControlExists(int n, const std::string& name, int index) {
  return ui::FindControl(n, name, index) != nullptr;
}

// Does nothing for an unknown window or control. Hiding removes the widget from view at once,
// while deleteLater defers its destruction to the event loop, so a control can be deleted from
// inside its own click handler.
void DeleteControl(int n, const std::string& name, int index) {
  ui::DialogWindow* dw = ui::FindDialogWindow(n);
  if (!dw) return;
  auto it = std::find_if(dw->controls.begin(), dw->controls.end(), [&](const ui::Control& c) {
    return c.name == name && c.index == index;
  });
  if (it == dw->controls.end()) return;
  if (it->hotkey) it->hotkey->deleteLater();
  if (it->widget) {
    it->widget->hide();
    it->widget->deleteLater();
  }
  dw->controls.erase(it);
}

void SetText(int n, const std::string& name, int index, const std::string& text) {
  ui::Control& c = ui::RequireControl(n, name, index);
  QString t = ShownIn(c.kind, text);
  // Lists keep their program texts per item, not on the widget, so only other kinds store the
  // property.
  if (!qobject_cast<QListWidget*>(c.widget)) c.widget->setProperty(kProgramTextProperty, QByteArray::fromStdString(text));
  if (auto* l = qobject_cast<QLabel*>(c.widget)) l->setText(t);
  else if (auto* e = qobject_cast<QLineEdit*>(c.widget)) e->setText(t);
  else if (auto* b = qobject_cast<QAbstractButton*>(c.widget)) b->setText(t);
  else if (auto* g = qobject_cast<QGroupBox*>(c.widget)) g->setTitle(t);
  else if (auto* lw = qobject_cast<QListWidget*>(c.widget)) {
    // A list's Text selects the first item of that text.
    for (int i = 0; i < lw->count(); ++i)
      if (ItemText(lw->item(i)) == text) {
        // The first matching item becomes current. When no item matches, the current item is left
        // as it was.
        lw->setCurrentRow(i);
        break;
      }
  }
}

// For a list, returns the current item's program text, or "" when no item is current. For other
// kinds, returns the kept text while the control still shows it.
std::string Text(int n, const std::string& name, int index) {
  ui::Control& c = ui::RequireControl(n, name, index);
  if (auto* lw = qobject_cast<QListWidget*>(c.widget)) return lw->currentItem() ? ItemText(lw->currentItem()) : "";
  return ProgramTextOf(c.widget->property(kProgramTextProperty), c.kind, WidgetText(c));
}

// A progress bar's value is clamped by ShowProgress. A check box rounds half to even: 1 checks it,
// 2 grays it, anything else clears it, so 1.4 checks and 2.5 grays. Any nonzero value checks an
// option button. Other kinds throw.
void SetValue(int n, const std::string& name, int index, double value) {
  ui::Control& c = ui::RequireControl(n, name, index);
  if (c.kind == ControlKind::ProgressBar) {
    c.value = value;
    ShowProgress(c);
  } else if (auto* b = qobject_cast<QCheckBox*>(c.widget)) {
    long long v = RoundHalfEven(value);
    b->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
  } else if (auto* r = qobject_cast<QRadioButton*>(c.widget)) {
    SetOptionChecked(r, value != 0);
  } else {
    throw ControlError("no Value property: " + Describe(n, name, index));
  }
}

// Mirrors SetValue: 0, 1 or 2 for a check box, 0 or 1 for an option button, and the stored clamped
// value for a progress bar.
double Value(int n, const std::string& name, int index) {
  ui::Control& c = ui::RequireControl(n, name, index);
  if (c.kind == ControlKind::ProgressBar) return c.value;
  if (auto* b = qobject_cast<QCheckBox*>(c.widget))
    return b->checkState() == Qt::Checked ? 1 : b->checkState() == Qt::PartiallyChecked ? 2 : 0;
  if (auto* r = qobject_cast<QRadioButton*>(c.widget)) return r->isChecked() ? 1 : 0;
  throw ControlError("no Value property: " + Describe(n, name, index));
}

void SetEnabled(int n, const std::string& name, int index, bool enabled) {
  ui::RequireControl(n, name, index).widget->setEnabled(enabled);
}
bool Enabled(int n, const std::string& name, int index) {
  return ui::RequireControl(n, name, index).widget->isEnabled();
}

void SetVisible(int n, const std::string& name, int index, bool visible) {
  ui::Control& c = ui::RequireControl(n, name, index);
  // A control created without width or height stays hidden even when made visible. The property
  // records what the program asked for, and Controls reports visibility from it.
  c.widget->setVisible(visible && c.width > 0 && c.height > 0);
  c.widget->setProperty("sorvanHidden", !visible);
}

// All three text roles are set so that labels, edits and buttons take the colour, whichever role
// their style paints text with.
void SetForeColour(int n, const std::string& name, int index, int colour) {
  QWidget* w = ui::RequireControl(n, name, index).widget;
  SetPaletteColour(w, QPalette::WindowText, colour);
  SetPaletteColour(w, QPalette::Text, colour);
  SetPaletteColour(w, QPalette::ButtonText, colour);
}

void SetBackColour(int n, const std::string& name, int index, int colour) {
  QWidget* w = ui::RequireControl(n, name, index).widget;
  // Without autoFillBackground, many widgets would not paint the Window role behind themselves.
  w->setAutoFillBackground(true);
  SetPaletteColour(w, QPalette::Window, colour);
  SetPaletteColour(w, QPalette::Base, colour);
  SetPaletteColour(w, QPalette::Button, colour);
}

void SetControlFont(int n, const std::string& name, int index, const FontSpec& font) {
  ui::RequireControl(n, name, index).widget->setFont(ui::ToQFont(font));
}

namespace {
// The inverse of RgbColour: red + 256 * green + 65536 * blue.
int FromQColor(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }
}  // namespace

// Reads the Window role, which SetBackColour sets. A control never coloured returns its style's
// default colour.
int BackColour(int n, const std::string& name, int index) {
  return FromQColor(ui::RequireControl(n, name, index).widget->palette().color(QPalette::Window));
}

// The escapement stays 0, since the widget's font carries no direction.
FontSpec ControlFont(int n, const std::string& name, int index) {
  const QFont f = ui::RequireControl(n, name, index).widget->font();
  FontSpec font;
  font.name = ui::FromQt(f.family());
  font.size = f.pointSizeF();
  font.bold = f.bold();
  font.italic = f.italic();
  font.underline = f.underline();
  font.strikeout = f.strikeOut();
  return font;
}

// The focused control's object name is stored on the window, and Controls reports hasFocus from
// that property. RequireControl has already found the window, so dw is not null here.
void SetFocusSelectAll(int n, const std::string& name, int index) {
  ui::Control& c = ui::RequireControl(n, name, index);
  c.widget->setFocus();
  if (auto* e = qobject_cast<QLineEdit*>(c.widget)) e->selectAll();
  ui::DialogWindow* dw = ui::FindDialogWindow(n);
  dw->widget->setProperty("sorvanFocus", c.widget->objectName());
}

// RequireControl only checks that the control exists and throws otherwise. The name and index are
// stored rather than the widget, so PressKey clicks whichever control has that name when the key
// arrives, including one recreated later.
void SetDefaultButton(int n, const std::string& name, int index) {
  ui::RequireControl(n, name, index);
  ui::DialogWindow* dw = ui::FindDialogWindow(n);
  dw->defaultButton = name;
  dw->defaultIndex = index;
}

void SetCancelButton(int n, const std::string& name, int index) {
  ui::RequireControl(n, name, index);
  ui::DialogWindow* dw = ui::FindDialogWindow(n);
  dw->cancelButton = name;
  dw->cancelIndex = index;
}

// Only stores the flag on the record.
void SetThreeState(int n, const std::string& name, int index, bool threeState) {
  ui::Control& c = ui::RequireControl(n, name, index);
  c.threeState = threeState;
}

// The limits may be given in either order, and the current value is clamped again into the new
// range.
void SetProgressRange(int n, const std::string& name, int index, double minimum, double maximum) {
  ui::Control& c = ui::RequireControl(n, name, index);
  c.minimum = minimum;
  c.maximum = maximum;
  ShowProgress(c);
}

// With MultiSelection, each clicked item toggles its own selection.
void SetListMultiSelect(int n, const std::string& name, int index, bool multi) {
  ui::Control& c = ui::RequireControl(n, name, index);
  List(c)->setSelectionMode(multi ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

// Affects only items added afterwards by AddListItem; existing items keep their flags.
void SetListCheckable(int n, const std::string& name, int index, bool checkable) {
  ui::RequireControl(n, name, index).checkable = checkable;
}

// Appends the item with its shown text and keeps the program text in kProgramTextRole. An icon
// number of 0 or less adds no icon.
void AddListItem(int n, const std::string& name, int index, const std::string& text, int icon) {
  ui::Control& c = ui::RequireControl(n, name, index);
  auto* item = new QListWidgetItem(ShownIn(ControlKind::ListBox, text), List(c));
  item->setData(kProgramTextRole, QByteArray::fromStdString(text));
  if (c.checkable) {
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  if (icon > 0) item->setIcon(ui::ImageListIcon(icon));
}

int ListCount(int n, const std::string& name, int index) {
  return List(ui::RequireControl(n, name, index))->count();
}

std::string ListItem(int n, const std::string& name, int index, int item) {
  return ItemText(Item(ui::RequireControl(n, name, index), item));
}

// Returns -1 when no item is current, as after creation.
int ListIndex(int n, const std::string& name, int index) {
  QListWidget* l = List(ui::RequireControl(n, name, index));
  return l->currentItem() ? l->currentRow() : -1;
}

void SetListIndex(int n, const std::string& name, int index, int item) {
  ui::Control& c = ui::RequireControl(n, name, index);
  QListWidget* l = List(c);
  // A negative item clears both the selection and the current item.
  if (item < 0) {
    l->clearSelection();
    l->setCurrentRow(-1);
    return;
  }
  // Called only to check the range, so an index outside the list throws before anything changes.
  Item(c, item);
  // In multi selection, the item becomes current and is added to the selection, which keeps the
  // other selected items. In single selection, setCurrentRow replaces the selection.
  if (l->selectionMode() == QAbstractItemView::MultiSelection) {
    l->setCurrentRow(item, QItemSelectionModel::Current);
    l->item(item)->setSelected(true);
  } else {
    l->setCurrentRow(item);
  }
}

bool ItemSelected(int n, const std::string& name, int index, int item) {
  return Item(ui::RequireControl(n, name, index), item)->isSelected();
}

void SetItemSelected(int n, const std::string& name, int index, int item, bool selected) {
  Item(ui::RequireControl(n, name, index), item)->setSelected(selected);
}

// A partially checked item counts as unchecked.
bool ItemChecked(int n, const std::string& name, int index, int item) {
  return Item(ui::RequireControl(n, name, index), item)->checkState() == Qt::Checked;
}

void SetItemChecked(int n, const std::string& name, int index, int item, bool checked) {
  ui::Control& c = ui::RequireControl(n, name, index);
  QListWidgetItem* it = Item(c, item);
  // The checkable flag is set first, so an item in a list that was not made checkable becomes
  // checkable.
  it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
  it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Throws for a disabled control. A check box toggles, with a grayed box going to Unchecked; an
// option button is checked; a command button is not changed; other kinds throw. setCheckState and
// setChecked do not emit clicked, so the click is raised here exactly once.
void ClickControl(int n, const std::string& name, int index) {
  ui::Control& c = ui::RequireControl(n, name, index);
  if (!c.widget->isEnabled()) throw ControlError("control is disabled: " + Describe(n, name, index));
  if (auto* b = qobject_cast<QCheckBox*>(c.widget)) {
    b->setCheckState(b->checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
  } else if (auto* r = qobject_cast<QRadioButton*>(c.widget)) {
    r->setChecked(true);
  } else if (!qobject_cast<QPushButton*>(c.widget)) {
    throw ControlError("cannot be clicked: " + Describe(n, name, index));
  }
  RaiseClick(name, index);
}

// Measured in the control's own font, on the text as the control would show it.
double ControlTextWidth(int n, const std::string& name, int index, const std::string& text) {
  ui::Control& c = ui::RequireControl(n, name, index);
  return QFontMetricsF(c.widget->font()).horizontalAdvance(ShownIn(c.kind, text));
}

// Subtracts from the control's width whatever the style takes beside the text, and never goes
// below 0. For example, an edit box 100 wide with a frame width of 1 leaves 100 - (2 + 4) = 94.
// Labels, frames and lists get their full width.
double ControlTextRoom(int n, const std::string& name, int index) {
  ui::Control& c = ui::RequireControl(n, name, index);
  const QStyle* style = c.widget->style();
  auto metric = [&](QStyle::PixelMetric m) { return style->pixelMetric(m, nullptr, c.widget); };
  double taken = 0;
  switch (c.kind) {
    case ControlKind::CheckBox:
      taken = metric(QStyle::PM_IndicatorWidth) + metric(QStyle::PM_CheckBoxLabelSpacing);
      break;
    case ControlKind::OptionButton:
      taken = metric(QStyle::PM_ExclusiveIndicatorWidth) + metric(QStyle::PM_RadioButtonLabelSpacing);
      break;
    case ControlKind::CommandButton:
      taken = metric(QStyle::PM_ButtonMargin) + 2 * metric(QStyle::PM_DefaultFrameWidth);
      break;
    case ControlKind::EditBox:
    case ControlKind::TextBox:
      // The frame and the text margins of a line edit (2 + 2 on each side).
      taken = 2 * metric(QStyle::PM_DefaultFrameWidth) + 4;
      break;
    default: break;
  }
  return std::max(0.0, c.width - taken);
}

bool TextCut(int n, const std::string& name, int index) {
  ui::Control& c = ui::RequireControl(n, name, index);
  const std::string text = Text(n, name, index);
  if (auto* l = qobject_cast<QLabel*>(c.widget)) {
    const QRect needed = QFontMetrics(l->font()).boundingRect(
        QRect(0, 0, c.width, 1 << 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, ShownIn(c.kind, text));
    return needed.width() > c.width || needed.height() > c.height;
  }
  // Single-line kinds compare the width of their program text, as shown, with the room beside
  // their indicators and frames.
  return ControlTextWidth(n, name, index, text) > ControlTextRoom(n, name, index);
}

// The line count is the wrapped height divided by the line spacing, rounded up and at least 1. For
// example, height 40 with spacing 15 gives (40 + 14) / 15 = 3. A width below 1 is measured as 1.
int LabelLineCount(const FontSpec& font, const std::string& text, int width) {
  const QFontMetrics metrics(ui::ToQFont(font));
  const QRect needed = metrics.boundingRect(QRect(0, 0, std::max(width, 1), 1 << 20),
                                            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                            ShownIn(ControlKind::Label, text));
  const int line = std::max(metrics.lineSpacing(), 1);
  return std::max(1, (needed.height() + line - 1) / line);
}

// Returns an empty list for an unknown window and skips records without a widget. Texts here,
// including list items, are the shown texts converted back, not the kept program texts.
std::vector<ControlInfo> Controls(int n) {
  std::vector<ControlInfo> out;
  ui::DialogWindow* dw = ui::FindDialogWindow(n);
  if (!dw) return out;
  QString focus = dw->widget ? dw->widget->property("sorvanFocus").toString() : QString();
  for (ui::Control& c : dw->controls) {
    if (!c.widget) continue;
    ControlInfo info;
    info.kind = c.kind;
    info.name = c.name;
    info.index = c.index;
    info.text = ui::FromQt(WidgetText(c));
    // Value is read only for the kinds that have one, since Value throws for any other kind.
    if (c.kind == ControlKind::CheckBox || c.kind == ControlKind::OptionButton ||
        c.kind == ControlKind::ProgressBar)
      info.value = Value(n, c.name, c.index);
    info.enabled = c.widget->isEnabled();
    info.visible = !c.widget->property("sorvanHidden").toBool();
    info.x = c.x;
    info.y = c.y;
    info.width = c.width;
    info.height = c.height;
    info.isDefault = dw->defaultButton == c.name && dw->defaultIndex == c.index;
    info.isCancel = dw->cancelButton == c.name && dw->cancelIndex == c.index;
    // An empty stored focus name matches no control.
    info.hasFocus = !focus.isEmpty() && focus == c.widget->objectName();
    if (auto* l = qobject_cast<QListWidget*>(c.widget)) {
      for (int i = 0; i < l->count(); ++i) {
        info.items.push_back(ui::FromQt(l->item(i)->text()));
        info.selected.push_back(l->item(i)->isSelected());
        info.checked.push_back(l->item(i)->checkState() == Qt::Checked);
      }
    }
    out.push_back(info);
  }
  return out;
}

// Searches the windows from last to first in OpenDialogWindows' order and returns the first window
// that has the control. Returns 0 when no open window has it.
int FindControlWindow(const std::string& name, int index) {
  std::vector<int> windows = OpenDialogWindows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (ui::FindControl(*it, name, index)) return *it;
  return 0;
}

}  // namespace plat
