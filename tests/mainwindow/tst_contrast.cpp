// Contrast measured on the pixels the connected window draws in the fusion
// style, in Qt's own light palette, or with -dark in a dark one (as a desktop
// hands it to Qt; CTest runs both): each text named below reads at 4.5:1
// or more against what is behind it, each mark (the keyboard's focus frame)
// stands out at 3:1 from it. The text's colour is the pixel of the area that
// stands out most from the area's most frequent colour (its ground).

#include "PaletteTestSupport.h"
#include "WindowTestSupport.h"

#include "authenticator/AuthenticatorStandin.h"
#include "security/SecurityStandin.h"
#include "statuscolours.h"
#include "wrappingcheckbox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// What the window shows of `area` (in `widget`'s coordinates), as drawn.
QImage pixels(QWidget* widget, const QRect& area)
{
    QWidget* window = widget->window();
    const QRect inWindow(widget->mapTo(window, area.topLeft()), area.size());
    return window->grab(inWindow).toImage().convertToFormat(QImage::Format_RGB32);
}

QColor mostFrequent(const QImage& image)
{
    QHash<QRgb, int> counts;
    QRgb best = 0;
    int most = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int count = ++counts[image.pixel(x, y)];
            if (count > most) {
                most = count;
                best = image.pixel(x, y);
            }
        }
    }
    return QColor(best);
}

// The contrast of the pixel that stands out most from the ground, and that
// pixel's colour.
qreal strongest(const QImage& image, const QColor& ground, QColor* colour = nullptr)
{
    qreal best = 1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel(image.pixel(x, y));
            const qreal ratio = veltrano::gui::contrastRatio(pixel, ground);
            if (ratio > best) {
                best = ratio;
                if (colour)
                    *colour = pixel;
            }
        }
    }
    return best;
}

QString describe(qreal ratio, const QColor& front, const QColor& ground)
{
    return QStringLiteral("%1:1, %2 on %3").arg(ratio, 0, 'f', 2).arg(front.name(), ground.name());
}

// Where a text is measured: inside the widget's frame, or one cell of a list.
using Area = std::function<QRect(QWidget*)>;

QRect inside(QWidget* widget)
{
    return widget->rect().adjusted(4, 3, -4, -3);
}

// The first cell of a list that reads `text`.
Area cellOf(const QString& text)
{
    return [text](QWidget* widget) {
        auto* view = qobject_cast<QAbstractItemView*>(widget);
        QAbstractItemModel* model = view ? view->model() : nullptr;
        for (int row = 0; model && row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                if (index.data().toString() != text)
                    continue;
                view->clearSelection();
                view->scrollTo(index);
                return view->visualRect(index).adjusted(2, 2, -2, -2).translated(view->viewport()->pos());
            }
        }
        return QRect();
    };
}

} // namespace

Q_DECLARE_METATYPE(Area)

class ContrastTest : public QObject
{
    Q_OBJECT

public:
    explicit ContrastTest(bool dark)
        : m_dark(dark)
    {
    }

private slots:
    // A connected window in the chosen look, every tab built, with the
    // states the rows measure: a change that lights Save, the HTTP server
    // of the certificates not running, the GeoIP database's download failed.
    void initTestCase()
    {
        // The light look is the one the platform gives without a desktop
        // theme: Qt's own palette.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        if (m_dark)
            QApplication::setPalette(palettetest::darkPalette());
        QVERIFY(m_session.start());
        auto& security = m_session.service<quorvane::standin::SecurityStandin>("sec");
        veltrano::thrift::security::ServerStatus stopped;
        stopped.__set_status(1);
        security.setHttpServerStatus(stopped);
        security.setGeoIPStatus(6, "The download server did not answer");
        // A root folder stored for the two-factor web app, which is off: the
        // greyed field shows it.
        auto& twoFactor = m_session.service<quorvane::standin::AuthenticatorStandin>("aca");
        auto data = twoFactor.data();
        data.serverconfig.__set_customApp(false);
        data.serverconfig.__set_customAppPath("/opt/quorvane/two-factor");
        twoFactor.setData(data);
        QVERIFY(m_session.connect());
        m_session.window()->resize(1264, 760);
        QVERIFY(m_session.showActive());
        m_session.buildEveryTab();
        m_session.widget<QCheckBox>("gatewayDisabledCheckBox")->click();
    }

    void cleanupTestCase() { m_session.stop(); }

    void texts_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<Area>("area");
        QTest::newRow("lit Save") << "saveButton" << Area(inside);
        QTest::newRow("ACME HTTP server not running") << "bastorinACMEHttpCurrentStatusLabel" << Area(inside);
        QTest::newRow("GeoIP failed") << "bastorinGeoIPCurrentConnectionStatusLabel" << Area(inside);
        QTest::newRow("greyed two-factor root folder") << "authenticatorCustomLineEdit" << Area(inside);
        QTest::newRow("disabled client policy") << "page3_capsListe" << cellOf(QStringLiteral("Smartcard-Administratoren"));
        QTest::newRow("disabled server policy")
            << "page4_rapsListe" << cellOf(QStringLiteral("Alle Ziele (Administratoren)"));
        QTest::newRow("disabled token") << "webclientCustomIntegrationList"
                                        << cellOf(QStringLiteral("Helpdesk tool (retired)"));
    }

    void texts()
    {
        QFETCH(QString, widget);
        QFETCH(Area, area);
        QWidget* shown = m_session.widget<QWidget>(qPrintable(widget));
        windowtest::reveal(shown);
        QTRY_VERIFY(shown->isVisible());
        if (widget == QLatin1String("saveButton"))
            QTRY_VERIFY(shown->isEnabled());
        const QRect measured = area(shown);
        QVERIFY(!measured.isEmpty());
        const QImage image = pixels(shown, measured);
        const QColor ground = mostFrequent(image);
        QColor front;
        const qreal ratio = strongest(image, ground, &front);
        QVERIFY2(ratio >= 4.5, qPrintable(describe(ratio, front, ground)));
    }

    // The keyboard's focus frame of a check box and of a wrapping switch:
    // the pixels it changes, against what is behind them.
    void focusMarks_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::newRow("check box") << "gatewayDisabledCheckBox";
        QTest::newRow("wrapping switch") << QString();
    }

    void focusMarks()
    {
        QFETCH(QString, widget);
        QWidget* box = nullptr;
        if (!widget.isEmpty()) {
            box = m_session.widget<QWidget>(qPrintable(widget));
        } else {
            for (auto* candidate : m_session.window()->findChildren<veltrano::gui::WrappingCheckBox*>()) {
                if (candidate->isEnabled()) {
                    box = candidate;
                    break;
                }
            }
        }
        QVERIFY(box);
        windowtest::reveal(box);
        QTRY_VERIFY(box->isVisible());
        m_session.window()->setFocus(Qt::OtherFocusReason);
        const QImage without = pixels(box, box->rect());
        // As after a Tab: the style shows the focus as the keyboard's.
        m_session.window()->setAttribute(Qt::WA_KeyboardFocusChange);
        box->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(box->hasFocus());
        const QImage with = pixels(box, box->rect());
        const QColor ground = mostFrequent(without);
        // The box itself may change with the focus too; the mark is what
        // changes beside it.
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        const QRect beside = indicator.adjusted(-2, -box->height(), 2, box->height());
        // The frame's line is the outer edge of what changed (a tint inside
        // it changes the text's pixels too, which are no mark) ...
        QRect changed;
        for (int y = 0; y < with.height(); ++y) {
            for (int x = 0; x < with.width(); ++x) {
                if (with.pixel(x, y) != without.pixel(x, y) && !beside.contains(x, y))
                    changed |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY2(!changed.isEmpty(), "no focus mark");
        // ... and its colour the one most of that edge has (a glyph may
        // touch it).
        QHash<QRgb, int> counts;
        for (int y = changed.top(); y <= changed.bottom(); ++y) {
            for (int x = changed.left(); x <= changed.right(); ++x) {
                const bool edge = x == changed.left() || x == changed.right() || y == changed.top()
                    || y == changed.bottom();
                if (edge && with.pixel(x, y) != without.pixel(x, y))
                    ++counts[with.pixel(x, y)];
            }
        }
        QRgb line = counts.isEmpty() ? 0 : counts.cbegin().key();
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > counts.value(line))
                line = it.key();
        }
        const QColor mark(line);
        const qreal best = veltrano::gui::contrastRatio(mark, ground);
        QVERIFY2(best >= 3.0, qPrintable(describe(best, mark, ground)));
    }

private:
    windowtest::WindowSession m_session;
    bool m_dark = false;
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTEST_DISABLE_KEYPAD_NAVIGATION
    QStringList arguments = QApplication::arguments();
    const bool dark = arguments.removeAll(QStringLiteral("-dark")) > 0;
    ContrastTest test(dark);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, arguments);
}

#include "tst_contrast.moc"
