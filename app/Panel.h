#pragma once
// A panel with a caption centred between two bevels, as the move counter and the status
// line have it: a raised outer bevel, a border of the panel's colour, a lowered inner
// bevel.

#include <QColor>
#include <QString>
#include <QWidget>

class TPanel : public QWidget {
public:
    explicit TPanel(QWidget* parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    void SetColor(const QColor& value);
    void SetFontColor(const QColor& value);
    void SetBevelWidth(int value);
    void SetBorderWidth(int value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FCaption;
    QColor FColor = Qt::black;
    QColor FFontColor = Qt::black;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
};
