#pragma once

// Builds a form's widgets from its table (FormTable.h) and gives them their
// texts and named addresses, so each form is written once, as data.

#include "FormTable.h"

#include <QHash>
#include <QPixmap>
#include <QString>

#include <functional>

class QButtonGroup;
class QWidget;

class FormBuilder {
public:
    // Makes a Kind::Custom item's widget; null when the form has none for it.
    using CustomFactory = std::function<QWidget*(const FormTable::Item& item, QWidget* parent)>;
    // The form's design properties of a class, applied right after a widget
    // is made and before the item's own properties.
    using ClassDefaults = std::function<void(const FormTable::Item& item, QWidget* widget)>;

    // `imagePrefix`: the add-on's resource prefix, e.g. "/corliss_voiceedit".
    FormBuilder(QWidget* root, const QString& imagePrefix);

    void setCustomFactory(CustomFactory factory) { m_custom = std::move(factory); }
    void setClassDefaults(ClassDefaults defaults) { m_defaults = std::move(defaults); }

    // Makes every item of the table in order; a parent must come before its
    // children. Captions make no widget.
    void build(const FormTable::Item* items, std::size_t count);
    template <std::size_t N>
    void build(const FormTable::Item (&items)[N])
    {
        build(items, N);
    }

    // Named addresses, texts and tool tips, each translated in `context`,
    // in table order: a form's languageChange.
    static void applyTexts(QWidget* root, const FormTable::Item* items, std::size_t count, const char* context);
    template <std::size_t N>
    static void applyTexts(QWidget* root, const FormTable::Item (&items)[N], const char* context)
    {
        applyTexts(root, items, N, context);
    }

    QWidget* widget(const QString& name) const { return m_widgets.value(name); }
    template <class T>
    T* get(const QString& name) const
    {
        return qobject_cast<T*>(widget(name));
    }
    // Fills a form's member pointer (CORLISS_FORM_MEMBER) with the control
    // of that object name.
    template <class T>
    void take(T*& field, const char* name) const
    {
        field = get<T>(QString::fromLatin1(name));
    }
    QButtonGroup* group(const QString& name) const { return m_groups.value(name); }
    const QHash<QString, QWidget*>& widgets() const { return m_widgets; }

    // An image of the add-on's resources by file name; a null pixmap when
    // there is none.
    QPixmap image(const QString& fileName) const;
    static QPixmap image(const QString& prefix, const QString& fileName);

    // Sets the "key=value;…" properties on a widget: tip, hidden, disabled,
    // focus (none|tab|click|wheel|strong), cursor (arrow|hand), font
    // ("Family" or "Family,points"), on, checked, frame (none|box|panel|styled);
    // any other key is set as the widget's property of that name.
    static void applyProps(QWidget* widget, const char* props, bool withTexts);

private:
    QWidget* make(const FormTable::Item& item, QWidget* parent);

    QWidget* m_root;
    QString m_prefix;
    CustomFactory m_custom;
    ClassDefaults m_defaults;
    QHash<QString, QWidget*> m_widgets;
    QHash<QString, QButtonGroup*> m_groups;
};
