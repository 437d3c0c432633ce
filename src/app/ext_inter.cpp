// The report window.
#include "app/ext_inter.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <filesystem>

#include "app/about_dialog.h"
#include "chart/chartfile.h"
#include "chart/cp1251.h"

namespace qz::app {

CExtInter::CExtInter(const std::string& cp1251Text, QWidget* parent) : QDialog(parent), m_text(cp1251Text) {
    // The window's commands are the interface's; the report itself is the chart's own text.
    setWindowTitle(tr("Interpretations of the Chart"));
    // The reports' tables line up only in a fixed-width font.
    QFont font(QStringLiteral("Courier New"), 11);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    setFont(font);

    edit_ = new QPlainTextEdit(this);
    edit_->setObjectName(QStringLiteral("report"));
    edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QString shown = QString::fromStdString(chart::Cp1251ToUtf8(m_text));
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    edit_->setPlainText(shown);
    connect(edit_->document(), &QTextDocument::contentsChange, this, &CExtInter::LimitTyping);

    auto* save = new QPushButton(tr("Save"), this);
    save->setObjectName(QStringLiteral("save"));
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &CExtInter::OnSave);
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setPixmap(GaneshaPicture(devicePixelRatioF()));
    picture->setFixedSize(150, 200);
    auto* blessing = new QLabel(tr("Om Shri\nMahaGanapataye\nNamah"), this);
    blessing->setObjectName(QStringLiteral("blessing"));
    blessing->setAlignment(Qt::AlignCenter);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(save);
    buttonRow->addWidget(ok);
    auto* side = new QVBoxLayout;
    side->addLayout(buttonRow);
    side->addWidget(picture, 0, Qt::AlignHCenter);
    side->addWidget(blessing);
    side->addStretch();
    side->addWidget(cancel, 0, Qt::AlignRight);
    auto* top = new QHBoxLayout(this);
    top->addWidget(edit_, 1);
    top->addLayout(side);

    // The window's first size: 356 x 325 dialog units of its font.
    const QFontMetrics metrics(font);
    resize(metrics.averageCharWidth() * 356 / 4, metrics.height() * 325 / 8);
}

int CExtInter::TypedLength() const {
    // Counted as the text is kept: each line break is the two characters "\r\n".
    const QTextDocument* doc = edit_->document();
    return doc->characterCount() - 1 + (doc->blockCount() - 1);
}

void CExtInter::LimitTyping(int position, int removed, int added) {
    if (trimming_ || added <= removed) return;
    const int excess = std::min(TypedLength() - kTypingLimit, added - removed);
    if (excess <= 0) return;
    // Refuse the tail of what was just typed or pasted; the report's own text is never cut.
    trimming_ = true;
    QTextCursor cursor(edit_->document());
    cursor.setPosition(position + added - excess);
    cursor.setPosition(position + added, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    trimming_ = false;
}

bool CExtInter::SaveTo(const QString& path, QString* error) const {
    const chart::FileResult result =
        chart::WriteFileAtomically(std::filesystem::path(path.toStdString()), m_text);
    if (!result && error) *error = QString::fromStdString(result.message);
    return static_cast<bool>(result);
}

void CExtInter::OnSave() {
    QFileDialog dialog(this, tr("Save As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({tr("Text Files (*.txt)"), tr("All Files (*.*)")});
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.selectFile(QStringLiteral("interpre.txt"));
    if (dialog.exec() != QDialog::Accepted) return;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return;
    QString error;
    if (!SaveTo(files.first(), &error)) QMessageBox::critical(this, QStringLiteral("QZ"), error);
}

}  // namespace qz::app
