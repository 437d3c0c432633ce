// The ephemeris options and their settings.
#include "app/options_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "app/data_edit.h"
#include "astro/engine.h"
#include "chart/fields.h"

namespace qz::app {

namespace {

constexpr const char* kEngineKey = "Ephemeris/engine";
constexpr const char* kNodeKey = "Ephemeris/node";
constexpr const char* kFolderKey = "Ephemeris/folder";

QComboBox* FieldList(QWidget* parent, const char* objectName, chart::FieldId field) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(objectName));
    for (const std::string& item : chart::FieldOf(field).items) list->addItem(entry::FieldItem(item));
    return list;
}

}  // namespace

NewChartEngine DefaultEngine() {
    QSettings settings;
    NewChartEngine choice;
    choice.engine = settings.value(kEngineKey, 0).toInt() == 1 ? 1 : 0;
    choice.node = choice.engine == 1 && settings.value(kNodeKey, 0).toInt() == 1 ? 1 : 0;
    return choice;
}

void SetDefaultEngine(NewChartEngine choice) {
    QSettings settings;
    settings.setValue(kEngineKey, choice.engine);
    settings.setValue(kNodeKey, choice.engine == 1 ? choice.node : 0);
}

QString EphemerisFolderSetting() {
    return QSettings().value(kFolderKey).toString();
}

void ApplyEphemerisFolder() {
    astro::SetEphemerisFolder(QDir::toNativeSeparators(EphemerisFolderSetting()).toStdString());
}

OptionsDialog::OptionsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Ephemeris Options"));
    engine_ = FieldList(this, "engine", chart::FieldId::Engine);
    node_ = FieldList(this, "node", chart::FieldId::Node);
    folder_ = new QLineEdit(EphemerisFolderSetting(), this);
    folder_->setObjectName(QStringLiteral("folder"));
    folder_->setPlaceholderText(tr("none: the built-in ephemeris"));
    auto* browse = new QPushButton(tr("Browse..."), this);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString dir = QFileDialog::getExistingDirectory(this, tr("Ephemeris files"), folder_->text());
        if (!dir.isEmpty()) folder_->setText(dir);
    });
    connect(engine_, &QComboBox::currentIndexChanged, this, [this](int index) {
        node_->setEnabled(index == 1);
        if (index != 1) node_->setCurrentIndex(0);
    });
    const NewChartEngine choice = DefaultEngine();
    engine_->setCurrentIndex(choice.engine);
    node_->setCurrentIndex(choice.node);
    node_->setEnabled(choice.engine == 1);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow(tr("Ephemeris of new charts:"), engine_);
    form->addRow(tr("Node:"), node_);
    form->addRow(tr("Swiss Ephemeris files:"), folderRow);
    auto* note =
        new QLabel(tr("Without files the precise engine uses its built-in ephemeris (3000 BC to AD 3000). "
                      "The SE_EPHE_PATH environment variable, when set, wins over this folder."),
                   this);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(note);
    top->addWidget(buttons);
}

void OptionsDialog::accept() {
    SetDefaultEngine({engine_->currentIndex(), node_->currentIndex()});
    QSettings().setValue(kFolderKey, folder_->text().trimmed());
    ApplyEphemerisFolder();
    QDialog::accept();
}

}  // namespace qz::app
