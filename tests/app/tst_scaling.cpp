// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a scaled desktop (run by scaled_desktop.sh on an X server
// whose Xft.dpi is MOVIRA_TEST_XFT_DPI): the layout enlarged as a whole,
// every text inside its box, the pictures painted pixel for pixel from the
// copy drawn for the scale, and the calendar's cells even and hit exactly.

#include "FormFixture.h"

#include "widgets/CalendarLighted.h"
#include "widgets/DateEdit.h"
#include "widgets/ErrorBoxes.h"
#include "widgets/LinkLabel.h"
#include "widgets/Picture.h"
#include "widgets/VersionLabel.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtMath>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace movira;
using movira::test::Find;
using movira::test::FormFixture;

namespace {

// A last period typed into the due-date field and confirmed with Enter.
void EnterLastPeriod(TMoviraForm& form, TDateTime lastPeriod)
{
    auto* field = Find<TDateEdit>(form, "FUM1Edit");
    field->SetDate(lastPeriod);
    QTest::keyClick(field, Qt::Key_Return);
}

// The scale the desktop asks for: Xft.dpi over the 96 of an unscaled one.
qreal ExpectedRatio()
{
    const QByteArray dpi = qgetenv("MOVIRA_TEST_XFT_DPI");
    return dpi.isEmpty() ? 1.0 : dpi.toDouble() / 96.0;
}

// What the window shows on the screen, in device pixels.
QImage Screen(const TMoviraForm& form)
{
    return form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Where a widget's top-left corner falls on the window's device pixels.
QPointF DeviceOrigin(const QWidget* widget)
{
    return QPointF(widget->mapTo(widget->window(), QPoint(0, 0))) * widget->devicePixelRatioF();
}

// Has the window show what the last steps changed: once it is exposed, what
// is pending (layouts, updates) is done and the window painted at once, into
// the image Qt hands the X server. The grab, asked of the X server on the
// same connection, comes after that image.
[[nodiscard]] bool Settle(QWidget* window)
{
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    QCoreApplication::sendPostedEvents();
    window->repaint();
    return true;
}

bool Same(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2
        && std::abs(qBlue(a) - qBlue(b)) <= 2;
}

// Pixels of the opaque part of source that the screen shows otherwise when
// source's top-left pixel lies at origin.
int Mismatches(const QImage& screen, const QImage& source, QPoint origin)
{
    int count = 0;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const QRgb wanted = source.pixel(x, y);
            if (qAlpha(wanted) != 255)
                continue;
            const QPoint at = origin + QPoint(x, y);
            if (!screen.rect().contains(at) || !Same(screen.pixel(at), wanted))
                ++count;
        }
    return count;
}

} // namespace

class TestScaling : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void windowIsTheLayoutScaled();
    void textsFitTheirBoxes();
    void statusTextsFit();
    void picturesFromTheirScaledCopy_data();
    void picturesFromTheirScaledCopy();
    void calendarCellsEvenAndHitExactly();
    void dropDownAndBoxesScaleWithTheWindow();
};

void TestScaling::initTestCase()
{
    // The desktop's scale reaches the window, by the exact factor.
    QCOMPARE(qApp->devicePixelRatio(), ExpectedRatio());
}

void TestScaling::windowIsTheLayoutScaled()
{
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    const qreal ratio = ExpectedRatio();
    QCOMPARE(form.devicePixelRatioF(), ratio);
    QCOMPARE(form.size(), QSize(470, 477));
    const QSize physical(qRound(470 * ratio), qRound(477 * ratio));
    QCOMPARE(Screen(form).size(), physical);
    // Fonts in points (the tab strip's) are sized for the layout, not for the
    // desktop's dots per inch on top of its scale: the strip keeps its height
    // and the pages start where they start at 100 % on this desktop.
    QCOMPARE(form.screen()->logicalDotsPerInch(), 96.0);
    QCOMPARE(Find<TPage>(form, "FPPpg")->mapTo(&form, QPoint(0, 0)), QPoint(14, 70));
}

void TestScaling::textsFitTheirBoxes()
{
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    f.visitEveryPage();
    // The longest results the pages write.
    EnterLastPeriod(form, EncodeDate(2024, 12, 20));
    Find<TDateEdit>(form, "FUM2Edit")->SetDate(EncodeDate(2024, 12, 20));
    Find<QPushButton>(form, "CalcularBtn")->click();
    Find<QLineEdit>(form, "PesoEdit")->setText(QStringLiteral("70"));
    Find<QLineEdit>(form, "AlturaEdit")->setText(QStringLiteral("170"));
    Find<QPushButton>(form, "CalcIMCBtn")->click();
    QVERIFY(f.boxes.empty());

    QCOMPARE(Find<QLabel>(form, "FPPLbl")->text(), QStringLiteral("26 de septiembre de 2025"));
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;
        const QFontMetrics metrics = label->fontMetrics();
        const QRect box = label->contentsRect();
        const int width = metrics.horizontalAdvance(label->text());
        const QString what = QStringLiteral("%1 \"%2\": text %3 x %4, box %5 x %6")
                                 .arg(label->objectName(), label->text())
                                 .arg(width)
                                 .arg(metrics.height())
                                 .arg(box.width())
                                 .arg(box.height());
        QVERIFY2(width <= box.width(), qPrintable(what));
        QVERIFY2(metrics.height() <= box.height(), qPrintable(what));
    }

    QTabBar* tabs = Find<TPageControl>(form, "PageControl1")->tabBar();
    const QFontMetrics tabMetrics = tabs->fontMetrics();
    for (int i = 0; i < tabs->count(); ++i) {
        const QRect tab = tabs->tabRect(i);
        const QString what = QStringLiteral("tab %1: %2 x %3")
                                 .arg(tabs->tabText(i))
                                 .arg(tab.width())
                                 .arg(tab.height());
        QVERIFY2(tabMetrics.horizontalAdvance(tabs->tabText(i)) < tab.width(), qPrintable(what));
        QVERIFY2(tabMetrics.height() < tab.height(), qPrintable(what));
    }
    const QString close = Find<QPushButton>(form, "CerrarBtn")->text();
    QVERIFY(Find<QPushButton>(form, "CerrarBtn")->fontMetrics().horizontalAdvance(close)
            < Find<QPushButton>(form, "CerrarBtn")->width());
    QVERIFY(Find<QPushButton>(form, "CerrarBtn")->fontMetrics().height()
            < Find<QPushButton>(form, "CerrarBtn")->height());
}

void TestScaling::statusTextsFit()
{
    FormFixture f;
    QVERIFY(f.ready);
    f.visitEveryPage();
    QStatusBar* bar = Find<QStatusBar>(*f.form, "BarraEstado");
    QCOMPARE(bar->geometry(), QRect(0, 458, 470, 19));
    const QFontMetrics metrics = bar->fontMetrics();
    int hints = 0;
    for (const QWidget* control : f.form->findChildren<QWidget*>()) {
        const QString hint = Hint(control);
        if (hint.isEmpty())
            continue;
        ++hints;
        const QString what = QStringLiteral("\"%1\": %2 x %3 in %4 x %5")
                                 .arg(hint)
                                 .arg(metrics.horizontalAdvance(hint))
                                 .arg(metrics.height())
                                 .arg(bar->width())
                                 .arg(bar->height());
        QVERIFY2(metrics.horizontalAdvance(hint) < bar->width() - 8, qPrintable(what));
        QVERIFY2(metrics.height() <= bar->height(), qPrintable(what));
    }
    QCOMPARE(hints, 9);
}

void TestScaling::picturesFromTheirScaledCopy_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("transparent");
    QTest::newRow("banner") << "Image4"
                            << ":/banner.jpg" << QByteArray("jpg") << QSize(469, 42) << false;
    QTest::newRow("about") << "Image3"
                           << ":/about.jpg" << QByteArray("jpg") << QSize(414, 328) << false;
    QTest::newRow("bad mark") << "BadImg"
                              << ":/bad.bmp" << QByteArray("bmp") << QSize(24, 24) << true;
    QTest::newRow("good mark") << "GoodImg"
                               << ":/good.bmp" << QByteArray("bmp") << QSize(24, 24) << true;
    QTest::newRow("legend tick") << "Image2"
                                 << ":/legend-tick.bmp" << QByteArray("bmp") << QSize(16, 16)
                                 << true;
    QTest::newRow("legend cross") << "Image1"
                                  << ":/legend-cross.bmp" << QByteArray("bmp") << QSize(17, 16)
                                  << true;
}

void TestScaling::picturesFromTheirScaledCopy()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QFETCH(bool, transparent);

    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    f.visitEveryPage();
    auto* picture = form.findChild<TPicture*>(name);
    QVERIFY(picture);
    // The picture's page on view, with nothing painted over the picture:
    // the two marks of the result lie on top of each other, the version and
    // the link over the About picture.
    Find<TPageControl>(form, "PageControl1")
        ->setCurrentWidget(picture->parentWidget() == &form ? Find<TPage>(form, "FPPpg")
                                                            : picture->parentWidget());
    Find<TPicture>(form, "BadImg")->setVisible(picture == Find<TPicture>(form, "BadImg"));
    Find<TPicture>(form, "GoodImg")->setVisible(picture == Find<TPicture>(form, "GoodImg"));
    Find<TVersionLabel>(form, "VersionLbl")->hide();
    Find<TLinkLabel>(form, "SiteLinkLbl")->hide();
    QTRY_VERIFY(!picture->Picture().isNull());
    QVERIFY(Settle(&form));

    const qreal scale = PictureScaleFor(ExpectedRatio());
    QCOMPARE(picture->Picture().devicePixelRatio(), scale);
    QCOMPARE(picture->PictureSize(), size);
    QImage source = ReadImage(ScaledPicturePath(file, scale), format);
    QVERIFY(!source.isNull());
    if (transparent)
        source = WithTransparentBackground(source);
    QCOMPARE(picture->Picture().size(), source.size());

    // On the screen, pixel for pixel, where the copy is drawn for the
    // screen's scale (at 125 % the 150 % copy is scaled down a little). Where
    // the picture's corner falls between two device pixels the painter takes
    // one of them.
    if (scale != ExpectedRatio())
        return;
    const QImage screen = Screen(form);
    const QPointF corner =
        DeviceOrigin(picture) + QPointF(picture->PictureRect().topLeft()) * ExpectedRatio();
    int best = source.width() * source.height();
    for (const int dx : {0, 1})
        for (const int dy : {0, 1})
            best = std::min(best,
                            Mismatches(screen, source,
                                       QPoint(qFloor(corner.x()) + dx, qFloor(corner.y()) + dy)));
    QVERIFY2(best == 0,
             qPrintable(QStringLiteral("%1 pixels differ from %2")
                            .arg(best)
                            .arg(ScaledPicturePath(file, scale))));
}

void TestScaling::calendarCellsEvenAndHitExactly()
{
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;
    // Due 8 October 2025: 2 ... 14 October lit, the week of 5 to 11 October
    // all coloured (the 8th red) in week row 2 of the first calendar.
    EnterLastPeriod(form, EncodeDate(2025, 1, 1));
    TCalendarLighted* calendar = Find<TCalendarLighted>(form, "CalendarL1");
    QCOMPARE(calendar->Month(), 10);
    QVERIFY(Settle(&form));

    const qreal ratio = ExpectedRatio();
    const QImage screen = Screen(form);
    const QPointF origin = DeviceOrigin(calendar);
    // Week row 2 (logical 31 to 44 below the calendar's top): a device
    // column is part of a cell when the cell's colour shows anywhere in it
    // (the day's digits cover some of its pixels, never all of them).
    const int y = qFloor(origin.y() + (1 + 2 * 15 + 7) * ratio);
    const int top = qCeil(origin.y() + 31 * ratio) + 1;
    const int bottom = qFloor(origin.y() + 44 * ratio) - 1;
    const int left = qFloor(origin.x());
    const int right = qCeil(origin.x() + calendar->width() * ratio);
    const auto coloured = [&](int x) {
        for (int row = top; row <= bottom; ++row) {
            const QColor c = screen.pixelColor(x, row);
            if (c == QColor(255, 255, 0) || c == QColor(255, 0, 0))
                return true;
        }
        return false;
    };
    struct Run {
        int first;
        int last;
    };
    std::vector<Run> runs;
    for (int x = left; x < right; ++x) {
        if (!coloured(x))
            continue;
        if (runs.empty() || runs.back().last != x - 1)
            runs.push_back({x, x});
        else
            runs.back().last = x;
    }
    QCOMPARE(int(runs.size()), 7);
    // Equal cells, equal lines between them.
    for (std::size_t i = 1; i < runs.size(); ++i) {
        QCOMPARE(runs[i].last - runs[i].first, runs[0].last - runs[0].first);
        QCOMPARE(runs[i].first - runs[i - 1].last, runs[1].first - runs[0].last);
    }

    // A press on any device pixel of a cell, and of the line after it, is a
    // press on that cell's day.
    std::vector<int> pressed;
    QObject::connect(calendar, &TCalendarLighted::datePressed,
                     [&](TDateTime date) { pressed.push_back(DayNumber(date)); });
    const QPointF offset = QPointF(calendar->mapTo(&form, QPoint(0, 0)));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const int end = i + 1 < runs.size() ? runs[i + 1].first - 1 : runs[i].last;
        for (int x = runs[i].first; x <= end; ++x) {
            const QPointF local = QPointF(x + 0.5, y + 0.5) / ratio - offset;
            const QPointF global = calendar->mapToGlobal(local);
            QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(calendar, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(calendar, &release);
            QVERIFY2(!pressed.empty(), qPrintable(QStringLiteral("no day at device x %1").arg(x)));
            QVERIFY2(pressed.back() == 5 + int(i),
                     qPrintable(QStringLiteral("device x %1: day %2, painted %3")
                                    .arg(x)
                                    .arg(pressed.back())
                                    .arg(5 + i)));
        }
    }
}

void TestScaling::dropDownAndBoxesScaleWithTheWindow()
{
    FormFixture f;
    QVERIFY(f.ready);
    TMoviraForm& form = *f.form;

    // The drop-down calendar, a window of its own, writes in the desktop's
    // font, 9 points: 12 layout pixels, as at 100 %, not doubled again.
    Find<TDateEdit>(form, "FUM1Edit")->OpenPopup();
    QTRY_VERIFY(Find<TDateEdit>(form, "FUM1Edit")->IsPopupOpen());
    QWidget* popup = Find<TDateEdit>(form, "FUM1Edit")->PopupCalendar()->window();
    QCOMPARE(popup->devicePixelRatioF(), ExpectedRatio());
    QVERIFY(QFontInfo(Find<TDateEdit>(form, "FUM1Edit")->PopupCalendar()->font()).pixelSize()
            <= 13);
    // The step buttons' angles, drawn large: their ink inside the button.
    for (const QToolButton* button : popup->findChildren<QToolButton*>()) {
        const QRect ink = button->fontMetrics().tightBoundingRect(button->text());
        QVERIFY2(ink.width() < button->width() && ink.height() < button->height(),
                 qPrintable(button->toolTip()));
    }
    for (const QLabel* label : popup->findChildren<QLabel*>())
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text())
                     <= label->contentsRect().width(),
                 qPrintable(label->text()));
    Find<TDateEdit>(form, "FUM1Edit")->ClosePopup();

    // The error message box: its text and button fit, its icon grows with
    // the text.
    auto box = MakeErrorMessageBox(
        &form, QStringLiteral("El valor del Ciclo Mínimo no puede ser mayor que el Ciclo Máximo"));
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QCOMPARE(box->devicePixelRatioF(), ExpectedRatio());
    const auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(text);
    // As the label lays its wrapped text out at its width, all lines show.
    QVERIFY2(text->heightForWidth(text->width()) <= text->height(),
             qPrintable(QStringLiteral("%1 high in %2")
                            .arg(text->heightForWidth(text->width()))
                            .arg(text->height())));
    for (const QPushButton* button : box->findChildren<QPushButton*>())
        QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) < button->width());
    // The style's icon at its size for a message box in the layout's pixels
    // (32 on Qt 6.4, 48 on Qt 6.8), not that many device pixels beside text
    // twice as large; and with as many device pixels as the style's picture
    // has at the desktop's scale (Qt 6.8 draws it sharp, Qt 6.4's largest
    // picture is 32 pixels, which a scaled desktop enlarges).
    const int iconSize =
        box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box.get());
    const QIcon styleIcon =
        box->style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, box.get());
    const QSize layoutSize = styleIcon.actualSize(QSize(iconSize, iconSize));
    QVERIFY2(layoutSize.width() >= 32, qPrintable(QString::number(layoutSize.width())));
    QCOMPARE(box->iconPixmap().deviceIndependentSize(), QSizeF(layoutSize));
    QCOMPARE(box->iconPixmap().size(), styleIcon.pixmap(layoutSize, ExpectedRatio()).size());
    box->close();
}

QTEST_MAIN(TestScaling)
#include "tst_scaling.moc"
