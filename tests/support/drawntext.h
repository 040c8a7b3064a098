// SPDX-FileCopyrightText: 2027 The OrvQt developers
// SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

#pragma once

// What a widget draws as text, read as the user reads it: a paint device records every text
// drawn and where, and the parts are read left to right as they stand on the screen, without
// the marks that set their directions.

#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QTextItem>
#include <QWidget>

#include <algorithm>

namespace TestSupport {

struct DrawnText
{
    QString text;
    QPointF at; // the text's left end on its base line, in the painter's logical coordinates
    qreal width;
};

class RecordingEngine : public QPaintEngine
{
public:
    QList<DrawnText> texts;

    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) { }
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override { }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
    void drawPath(const QPainterPath &) override { }
    void drawTextItem(const QPointF &at, const QTextItem &item) override
    {
        texts.append({item.text(), painter()->transform().map(at), item.width()});
    }
    Type type() const override { return User; }
};

class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(const QWidget *widget)
        : m_size(widget->size()), m_ratio(widget->devicePixelRatioF())
    {
    }

    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QList<DrawnText> &texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return int(m_ratio);
        case PdmDevicePixelRatioScaled:
            return int(m_ratio * devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    QSize m_size;
    qreal m_ratio;
    mutable RecordingEngine m_engine;
};

// The column `direction` of a test's data: a row for each layout direction.
inline void bothDirections()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
}

// The text without the marks that set its parts' directions, which draw nothing.
inline QString withoutDirectionMarks(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}"
                                                  "\\x{2066}-\\x{2069}]")));
    return text;
}

// Renders the widget as it paints itself on the screen, where its painter lays text out in the
// widget's direction (a painter of its own on another device would find each text's).
inline void render(QWidget *widget, RecordingDevice *device)
{
    QPainter painter(device);
    painter.setLayoutDirection(widget->layoutDirection());
    widget->render(&painter);
}

// What the user reads in `area` of what `widget` draws: the drawn parts whose base line lies in
// it, left to right as they stand on the screen.
struct Reading
{
    QString text;
    qreal left = 0;
    qreal right = 0;
};

inline Reading readDrawn(QWidget *widget, const QRect &area)
{
    RecordingDevice device(widget);
    render(widget, &device);
    QList<DrawnText> parts;
    for (const DrawnText &drawn : device.texts()) {
        const QString text = withoutDirectionMarks(drawn.text);
        if (text.isEmpty() || !area.contains(drawn.at.toPoint()))
            continue;
        parts.append({text, drawn.at, drawn.width});
    }
    std::sort(parts.begin(), parts.end(),
              [](const DrawnText &a, const DrawnText &b) { return a.at.x() < b.at.x(); });
    Reading reading;
    if (parts.isEmpty())
        return reading;
    reading.left = parts.first().at.x();
    reading.right = parts.first().at.x();
    for (const DrawnText &part : parts) {
        reading.text += part.text;
        reading.right = qMax(reading.right, part.at.x() + part.width);
    }
    reading.text = reading.text.simplified();
    return reading;
}

// The reading of the lines of what `widget` draws, top to bottom.
inline QStringList readLines(QWidget *widget)
{
    RecordingDevice device(widget);
    render(widget, &device);
    QList<DrawnText> parts;
    for (const DrawnText &drawn : device.texts()) {
        if (!withoutDirectionMarks(drawn.text).isEmpty())
            parts.append(drawn);
    }
    std::sort(parts.begin(), parts.end(), [](const DrawnText &a, const DrawnText &b) {
        return qFuzzyCompare(a.at.y(), b.at.y()) ? a.at.x() < b.at.x() : a.at.y() < b.at.y();
    });
    QStringList lines;
    qreal line = -1;
    for (const DrawnText &part : parts) {
        if (lines.isEmpty() || !qFuzzyCompare(part.at.y(), line)) {
            lines.append(QString());
            line = part.at.y();
        }
        lines.last() += withoutDirectionMarks(part.text);
    }
    for (QString &text : lines)
        text = text.simplified();
    return lines;
}

} // namespace TestSupport
