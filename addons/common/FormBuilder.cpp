#include "FormBuilder.h"

#include <CDial.h>
#include <CFader.h>
#include <CHotspotLabel.h>
#include <CLabelDisplay.h>
#include <CNameEditor.h>
#include <COnOffButton.h>
#include <CPixmapSwitcher.h>
#include <CPopup.h>
#include <CPopupItem.h>
#include <CPullDownMenu.h>
#include <CRadioButton.h>
#include <CTabWidget.h>
#include <CTextSlider.h>
#include <StateDisplayWidget.h>
#include <TMemProxy.h>
#include <TextFit.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPalette>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

#include <cstring>

using FormTable::Item;
using FormTable::Kind;

namespace {

bool hasParent(const Item& item)
{
    return item.parent && *item.parent;
}

void setBackground(QWidget* w, const QPixmap& pixmap)
{
    if (pixmap.isNull())
        return;
    QPalette pal = w->palette();
    pal.setBrush(w->backgroundRole(), QBrush(pixmap));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// The binding interface of a parameter-bound control, or null.
TMemProxy* proxyOf(QWidget* w)
{
    return dynamic_cast<TMemProxy*>(w);
}

} // namespace

FormBuilder::FormBuilder(QWidget* root, const QString& imagePrefix) : m_root(root), m_prefix(imagePrefix) {}

QPixmap FormBuilder::image(const QString& prefix, const QString& fileName)
{
    if (fileName.isEmpty())
        return {};
    return QPixmap(QStringLiteral(":") + prefix + QLatin1Char('/') + fileName);
}

QPixmap FormBuilder::image(const QString& fileName) const
{
    return image(m_prefix, fileName);
}

QWidget* FormBuilder::make(const Item& item, QWidget* parent)
{
    const char* name = item.name;
    switch (item.kind) {
    case Kind::Dial: return new CDial(parent, name);
    case Kind::OnOffButton: return new COnOffButton(parent, name);
    case Kind::Popup: return new CPopup(parent, name);
    case Kind::PullDownMenu: return new CPullDownMenu(parent, name);
    case Kind::TextSlider: return new CTextSlider(parent, name, {});
    case Kind::RadioButton: return new CRadioButton(parent, name);
    case Kind::HotspotLabel: return new CHotspotLabel(parent, name);
    case Kind::PixmapSwitcher: return new CPixmapSwitcher(parent, name);
    case Kind::NameEditor: return new CNameEditor(parent, name);
    case Kind::Fader: return new CFader(parent, name);
    case Kind::LabelDisplay: return new CLabelDisplay(parent, name);
    case Kind::StateDisplay: return new StateDisplayWidget(parent, name);
    case Kind::TabWidget: return new CTabWidget(parent, name);
    case Kind::Label: {
        // Its text may be a parameter's name, set once the data is bound.
        auto* label = new QLabel(parent);
        NS_TextFit::keepWithinWidth(label);
        return label;
    }
    case Kind::Frame: return new QFrame(parent);
    case Kind::ButtonGroup: {
        auto* box = new QFrame(parent);
        auto* group = new QButtonGroup(box);
        group->setExclusive(true);
        group->setObjectName(QString::fromLatin1(name));
        m_groups.insert(QString::fromLatin1(name), group);
        return box;
    }
    case Kind::PushButton: return new QPushButton(parent);
    case Kind::CheckBox: return new QCheckBox(parent);
    case Kind::ComboBox: return new QComboBox(parent);
    case Kind::LineEdit: return new QLineEdit(parent);
    case Kind::Widget:
    case Kind::Page: return new QWidget(parent);
    case Kind::Caption: return nullptr;
    case Kind::Custom: return m_custom ? m_custom(item, parent) : nullptr;
    }
    return nullptr;
}

void FormBuilder::build(const Item* items, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const Item& item = items[i];
        if (item.kind == Kind::Caption)
            continue;
        QWidget* parent = hasParent(item) ? widget(QString::fromLatin1(item.parent)) : m_root;
        if (!parent)
            parent = m_root;
        QWidget* w = make(item, parent);
        if (!w)
            continue;
        w->setObjectName(QString::fromLatin1(item.name));
        m_widgets.insert(w->objectName(), w);

        // A tab widget or stack shows only its current page and hides the
        // others itself; showing them here would leave them under it.
        bool pageOfContainer = false;
        if (item.kind == Kind::Page) {
            if (auto* tabs = qobject_cast<QTabWidget*>(parent)) {
                tabs->addTab(w, QString::fromLatin1(item.address ? item.address : ""));
                pageOfContainer = true;
            } else if (auto* stack = qobject_cast<QStackedWidget*>(parent)) {
                stack->addWidget(w);
                pageOfContainer = true;
            }
        }
        if (item.w > 0 && item.h > 0)
            w->setGeometry(item.x, item.y, item.w, item.h);
        if (hasParent(item))
            if (QButtonGroup* group = m_groups.value(QString::fromLatin1(item.parent)))
                if (auto* button = qobject_cast<QAbstractButton*>(w))
                    group->addButton(button);

        if (m_defaults)
            m_defaults(item, w);

        const QPixmap pixmap = image(QString::fromLatin1(item.image ? item.image : ""));
        if (!pixmap.isNull()) {
            switch (item.kind) {
            case Kind::Frame:
            case Kind::Widget:
            case Kind::Page:
            case Kind::ButtonGroup: setBackground(w, pixmap); break;
            case Kind::Label: static_cast<QLabel*>(w)->setPixmap(pixmap); break;
            default:
                if (w->metaObject()->indexOfProperty("combinedImage") >= 0)
                    w->setProperty("combinedImage", pixmap);
                else if (w->metaObject()->indexOfProperty("pixmap") >= 0)
                    w->setProperty("pixmap", pixmap);
                else
                    setBackground(w, pixmap);
            }
        }
        // Shown first, so a "hidden" property stays the last word.
        if (!pageOfContainer)
            w->show();
        applyProps(w, item.props, false);
    }
}

void FormBuilder::applyProps(QWidget* w, const char* props, bool withTexts)
{
    if (!props || !*props)
        return;
    const QString all = QString::fromLatin1(props);
    const auto pairs = all.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& pair : pairs) {
        const int eq = pair.indexOf(QLatin1Char('='));
        const QString key = (eq < 0 ? pair : pair.left(eq)).trimmed();
        const QString value = eq < 0 ? QStringLiteral("1") : pair.mid(eq + 1);
        const bool yes = value != QLatin1String("0") && value != QLatin1String("false");
        if (key == QLatin1String("tip")) {
            if (withTexts)
                w->setToolTip(value);
        } else if (key == QLatin1String("hidden")) {
            w->setHidden(yes);
        } else if (key == QLatin1String("disabled")) {
            w->setEnabled(!yes);
        } else if (key == QLatin1String("focus")) {
            static const QHash<QString, Qt::FocusPolicy> policies{{QStringLiteral("none"), Qt::NoFocus},
                                                                  {QStringLiteral("tab"), Qt::TabFocus},
                                                                  {QStringLiteral("click"), Qt::ClickFocus},
                                                                  {QStringLiteral("wheel"), Qt::WheelFocus},
                                                                  {QStringLiteral("strong"), Qt::StrongFocus}};
            w->setFocusPolicy(policies.value(value, w->focusPolicy()));
        } else if (key == QLatin1String("cursor")) {
            w->setCursor(value == QLatin1String("hand") ? Qt::PointingHandCursor : Qt::ArrowCursor);
        } else if (key == QLatin1String("font")) {
            QFont f = w->font();
            const auto parts = value.split(QLatin1Char(','));
            if (!parts.value(0).isEmpty())
                f.setFamily(parts.value(0));
            if (parts.size() > 1)
                f.setPointSize(parts.value(1).toInt());
            if (parts.size() > 2 && parts.value(2) == QLatin1String("bold"))
                f.setBold(true);
            w->setFont(f);
        } else if (key == QLatin1String("on") || key == QLatin1String("checked")) {
            if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                b->setCheckable(true);
                b->setChecked(yes);
            }
        } else if (key == QLatin1String("frame")) {
            if (auto* f = qobject_cast<QFrame*>(w)) {
                if (value == QLatin1String("none"))
                    f->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
                else if (value == QLatin1String("box"))
                    f->setFrameStyle(QFrame::Box | QFrame::Plain);
                else if (value == QLatin1String("panel"))
                    f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                else if (value == QLatin1String("styled"))
                    f->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
            }
        } else if (!withTexts) {
            const QByteArray name = key.toLatin1();
            const int index = w->metaObject()->indexOfProperty(name.constData());
            QVariant v(value);
            if (index >= 0) {
                const QMetaType type = w->metaObject()->property(index).metaType();
                if (type.id() == QMetaType::Bool)
                    v = yes;
                else if (v.canConvert(type))
                    v.convert(type);
            }
            w->setProperty(name.constData(), v);
        }
    }
}

void FormBuilder::applyTexts(QWidget* root, const Item* items, std::size_t count, const char* context)
{
    auto tr = [context](const char* s) { return QCoreApplication::translate(context, s); };
    for (std::size_t i = 0; i < count; ++i) {
        const Item& item = items[i];
        if (item.kind == Kind::Caption)
            continue;
        QWidget* w = root->objectName() == QLatin1String(item.name)
                         ? root
                         : root->findChild<QWidget*>(QString::fromLatin1(item.name));
        if (!w)
            continue;
        if (TMemProxy* proxy = proxyOf(w)) {
            // Like every string of a form, the address goes through the
            // translator; none is installed for them, so it arrives as written.
            proxy->setNamedAddress(item.address ? tr(item.address) : QString());
        } else if (item.address) {
            switch (item.kind) {
            case Kind::Label: static_cast<QLabel*>(w)->setText(tr(item.address)); break;
            case Kind::PushButton:
            case Kind::CheckBox: static_cast<QAbstractButton*>(w)->setText(tr(item.address)); break;
            case Kind::Page:
                if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget()
                                                                              : nullptr)) {
                    const int index = tabs->indexOf(w);
                    if (index >= 0)
                        tabs->setTabText(index, tr(item.address));
                }
                break;
            default: break;
            }
        }
        if (item.props && std::strstr(item.props, "tip=")) {
            const QString all = QString::fromLatin1(item.props);
            for (const QString& pair : all.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                if (pair.startsWith(QLatin1String("tip=")))
                    w->setToolTip(tr(pair.mid(4).toLatin1().constData()));
        }
    }
}
