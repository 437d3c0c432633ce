// The About box and the picture of Ganesha.
#include "app/about_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "app/data_edit.h"
#include "astro/engine.h"
#include "places/atlas.h"
#include "places/zones.h"

// The dialogs' resources live in a library; make sure they are registered before the first use.
static void InitDialogResources() {
    // Q_INIT_RESOURCE declares the generated init function where it is used, so this must stay
    // outside every namespace; inside qz::app the declared name would not match and the link would
    // fail.
    Q_INIT_RESOURCE(qz);
}

namespace qz::app {

namespace {

void EnsureResources() {
    // The comma expression registers the resources and then yields true as the initial value. A
    // local static is initialised once, so the first call does the work and later calls cost
    // nothing.
    static const bool done = (InitDialogResources(), true);
    (void)done;
}

}  // namespace

// The picture is drawn in logical units on a pixmap that holds device pixels. A ratio of 2 gives a
// 300 x 400 pixmap that still lays out as 150 x 200.
QPixmap GaneshaPicture(qreal devicePixelRatio) {
    EnsureResources();
    const QSize size(150, 200);
    QPixmap pixmap(size * devicePixelRatio);
    // Must come before the painter is made: with the ratio set, the painter's coordinates run to
    // 150 x 200 at any scale, so the target rectangle below needs no scaling.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's contents are undefined, so it is filled before the drawing goes over it.
    pixmap.fill(Qt::white);
    QSvgRenderer renderer(QStringLiteral(":/qz/dialogs/ganesha.svg"));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

QIcon ProgramIcon() {
    EnsureResources();
    const QIcon appIcon = QApplication::windowIcon();
    // An icon can be non-null and still report no sizes, so both tests must pass before the window
    // icon is taken; otherwise the svg from the resources serves.
    if (!appIcon.isNull() && !appIcon.availableSizes().isEmpty()) return appIcon;
    return QIcon(QStringLiteral(":/qz/dialogs/qz-icon.svg"));
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About QZ"));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    // Drawn at this dialog's own pixel ratio so that it stays sharp on a scaled screen; the fixed
    // size below is in logical pixels and matches it.
    picture->setPixmap(GaneshaPicture(devicePixelRatioF()));
    picture->setFixedSize(150, 200);

    auto* product = new QLabel(QStringLiteral("QZ Version 7.0"), this);
    product->setObjectName(QStringLiteral("product"));
    product->setAlignment(Qt::AlignCenter);
    QFont bold = product->font();
    bold.setBold(true);
    product->setFont(bold);
    auto* subtitle = new QLabel(QStringLiteral("Vedic Astrology Expert System"), this);
    subtitle->setObjectName(QStringLiteral("subtitle"));
    subtitle->setAlignment(Qt::AlignCenter);
    auto* notice = new QLabel(QStringLiteral("Sidereal charts, vargas, dasas and readings for Linux."), this);
    notice->setObjectName(QStringLiteral("notice"));
    notice->setAlignment(Qt::AlignCenter);

    auto* licence = new QLabel(
        QStringLiteral("QZ is free software: you may redistribute and modify it under the GNU Affero General "
                       "Public License, version 3 or (at your option) any later version "
                       "(AGPL-3.0-or-later). It comes with NO WARRANTY; see the LICENSE file."),
        this);
    licence->setObjectName(QStringLiteral("licence"));
    licence->setWordWrap(true);
    // The GeoNames licence asks for the credit wherever its data is shown; the zone database is the
    // system's, so its version is this machine's.
    const std::string tzdb = places::TzdbVersion();
    // The four texts go into one arg() call, which fills all markers in a single pass: a percent
    // sign inside an inserted text is not taken for another marker.
    auto* credits = new QLabel(
        QStringLiteral(
            "Built with Qt %1 (The Qt Company, LGPL-3.0). The precise engine: Swiss Ephemeris %2 "
            "by Astrodienst AG, Dieter Koch and Alois Treindl (AGPL-3.0).\n%3\nTime zone database: %4.")
            .arg(QString::fromLatin1(qVersion()), QString::fromStdString(astro::LibraryVersion()),
                 QString::fromUtf8(places::kAtlasCredit),
                 tzdb.empty()
                     ? QStringLiteral("the system's (version unknown)")
                     : QStringLiteral("version %1 (the system's)").arg(QString::fromStdString(tzdb))),
        this);
    credits->setObjectName(QStringLiteral("credits"));
    credits->setWordWrap(true);
    // Both wrapped texts get the same limit, which keeps the long lines from setting the dialog's
    // width.
    credits->setMaximumWidth(520);
    licence->setMaximumWidth(520);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    entry::Explain(buttons->button(QDialogButtonBox::Ok), QStringLiteral("OK"),
                   QStringLiteral("Closes the About box."));

    auto* texts = new QVBoxLayout;
    // The stretch here and the one after the notice share the spare height, which centres the
    // texts beside the taller picture.
    texts->addStretch();
    texts->addWidget(product);
    texts->addWidget(subtitle);
    texts->addSpacing(12);
    texts->addWidget(notice);
    texts->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addLayout(texts, 1);
    row->addWidget(picture);
    auto* top = new QVBoxLayout(this);
    top->addLayout(row);
    top->addWidget(licence);
    top->addWidget(credits);
    top->addWidget(buttons);
    // Holds the dialog at its layout's size hint, so the user cannot resize it.
    top->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace qz::app
