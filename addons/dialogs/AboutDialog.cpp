#include "AboutDialog.h"

#include "DialogsImages.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* pictureLabel(QWidget* parent, const char* name, const char* image)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setPixmap(dialogsImage(image));
    l->setScaledContents(false);
    return l;
}

QLabel* centredLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QFrame* line(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

// A row with the widgets centred between two spacers.
QHBoxLayout* centredRow(std::initializer_list<QWidget*> widgets, int gap)
{
    // The gap goes between widgets only: two logos with a gap of 50 get one spacing, a single
    // widget gets none.
    auto* row = new QHBoxLayout;
    row->addStretch();
    bool first = true;
    for (QWidget* w : widgets) {
        if (!first)
            row->addSpacing(gap);
        row->addWidget(w);
        first = false;
    }
    row->addStretch();
    return row;
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(QLatin1String(name ? name : "AboutDialog"));
    setModal(modal);

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("AboutDialogLayout"));
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    auto* column = new QVBoxLayout;
    column->setSpacing(6);

    auto* top = new QHBoxLayout;
    m_icon = pictureLabel(this, "IconPixmapLabel", "halvar_HALVARNIMBUSICON32.png");
    m_icon->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    top->addWidget(m_icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(10);
    m_version = centredLabel(this, "VersionTextLabel");
    m_copyright = centredLabel(this, "CopyrightTextLabel");
    texts->addWidget(m_version);
    texts->addWidget(m_copyright);
    // The stretch factor gives spare width to the texts, which keeps the icon at the left and the
    // OK button at the right.
    top->addLayout(texts, 1);
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setFixedSize(60, 25);
    m_ok->setDefault(true);
    top->addWidget(m_ok, 0, Qt::AlignTop);
    column->addLayout(top);

    column->addWidget(line(this, "upperLine"));
    column->addLayout(centredRow({pictureLabel(this, "ZULPixmapLabel", "halvar_Zul.png"),
                                  pictureLabel(this, "ZULPixmapLabel_2", "halvar_Zul2.png")},
                                 50));
    m_zulText = centredLabel(this, "ZULTextLabel");
    column->addWidget(m_zulText);
    column->addWidget(line(this, "lowerLine"));

    m_tq = new QLabel(this);
    m_tq->setObjectName(QStringLiteral("TQLabel"));
    const QPixmap recall = dialogsImage("halvar_TQRecall.png");
    m_tq->setMinimumSize(64, 37);
    // The picture is the label's background, not its pixmap, so the label has to be sized by hand.
    // A null pixmap measures 0 by 0 and still gives a label of 64 by 37.
    m_tq->setFixedSize(recall.size().expandedTo(QSize(64, 37)));
    QPalette pal = m_tq->palette();
    pal.setBrush(QPalette::Window, QBrush(recall));
    m_tq->setPalette(pal);
    // A child widget does not paint its window brush by itself; without this the picture would not
    // show.
    m_tq->setAutoFillBackground(true);
    column->addLayout(centredRow({m_tq}, 0));
    m_tessalineText = centredLabel(this, "TessalineTextLabel");
    column->addWidget(m_tessalineText);

    grid->addLayout(column, 0, 0);
    // The fixed size is the layout's: it is kept at least 379 by 228.
    grid->setColumnMinimumWidth(0, 379 - 22);
    // The 22 is the two margins of 11, so the cell's minimum is 357 by 206 and the whole dialog's
    // 379 by 228.
    grid->setRowMinimumHeight(0, 228 - 22);

    // Called from a constructor, this virtual call reaches this class's version, not an override
    // in a derived class.
    languageChange();
    resize(sizeHint().expandedTo(QSize(379, 228)));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutDialog::languageChange()
{
    setWindowTitle(tr("About"));
    m_ok->setText(tr("OK"));
    m_zulText->setText(tr("The plug-in integration technology and its logos are trademarks of their owner."));
    m_tessalineText->setText(tr("The studio integration technology and its logo are trademarks of their owner."));
    m_tq->setText(QString());
}

void AboutDialog::execute()
{
    // exec() runs a nested event loop in which the dialog may be deleted, for instance together
    // with its parent. The guarded pointer then reads null and deleteLater() is not called on a
    // dead object.
    QPointer<AboutDialog> self(this);
    m_version->setText(tr("Corliss Voice Editor Ver: ") + QLatin1String(kVersion));
    m_copyright->setText(tr("Copyright (C) ") + QStringLiteral("2004-2008 ") +
                         tr("The Corliss voice editor team. All rights reserved."));
    m_icon->setPixmap(dialogsImage("halvar_CORLISS_TLM_apri__win32-256_icon.png"));
    setWindowIcon(QIcon(dialogsImage("halvar_CORLISS_TLM_apri__win16-256_icon.png")));
    exec();
    if (self)
        deleteLater();
}
