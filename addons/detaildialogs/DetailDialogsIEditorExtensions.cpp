#include "DetailDialogsIEditorExtensions.h"

namespace DetailAdapter {

int connectForm(QObject* form, QObject* population, QObject* launcher)
{
    int made = 0;
    const QMetaObject* meta = form->metaObject();
    for (const Connection& c : kConnections) {
        // A signal the form does not declare is no connection (and no warning).
        if (meta->indexOfSignal(c.signal) < 0)
            continue;
        const QByteArray signal = QByteArray("2") + c.signal;
        const QByteArray slot = QByteArray("1") + c.slot;
        if (QObject::connect(form, signal.constData(), c.receiver == 0 ? population : launcher, slot.constData()))
            ++made;
    }
    return made;
}

void scanLabels(QObject* dialog, QMap<QString, QString>& map)
{
    static const QRegularExpression re(QStringLiteral("^[0-9a-fA-F][0-9a-fA-F]k.*\\/k"));
    const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        const QString text = label->text();
        if (re.match(text).hasMatch() && !map.contains(label->objectName()))
            map.insert(label->objectName(), text);
    }
}

QString boardName(const QObject* dialog)
{
    return dialog->objectName().section(QLatin1Char(' '), 0, 0);
}

} // namespace DetailAdapter
