#pragma once

#include "gui/calendar/schedule_view.h"

#include <QDateTime>
#include <QRect>

namespace raz {

// The day view: one column per shown day, 48 half-hour rows, each row the
// view's client height / 36 high (so 18 hours show at once and the rest
// scrolls). A range of cells in one column is selected with the mouse or with
// Up/Down (Shift extends); a cell inside an appointment selects it. Left/Right
// change the day, Enter or a double click opens the appointment (or asks for
// a new one on empty cells). Appointments are not edited in place.
class TDayView : public TScheduleView {
    Q_OBJECT
public:
    static constexpr int Rows = 48;
    static constexpr int RowsPerScreen = 36;

    explicit TDayView(TdmdPIM& pim, QWidget* parent = nullptr);

    void setDays(const QDate& first, int count) override;
    int rowHeight() const;
    // The selected cells as a start and an end; nothing when no cells were chosen.
    bool hasCellSelection() const { return m_hasCells; }
    QDateTime selectionStart() const;
    QDateTime selectionEnd() const;
    // Selects the cells of rows first..last on a shown day.
    void selectCells(const QDate& day, int first, int last);

    // Draws rows [firstRow, firstRow + rows) of the shown days into a rectangle:
    // the day header, the time gutter, the grid and the appointments. Print
    // form: black grid lines on white, no selection.
    void render(QPainter& painter, const QRect& area, int firstRow, int rows, bool print) const;

    static QString rowLabel(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Block {
        TAppointment* appointment;
        int column;
        double top, bottom; // in rows
        int lane, lanes;
    };
    QList<Block> layout() const;
    int headerHeight() const;
    int gutterWidth() const;
    int columnAt(int x) const;
    int rowAt(int y) const;
    TAppointment* appointmentAt(const QPoint& pos) const;
    void moveCursor(int column, int row, bool extend);
    void selectAppointmentUnderCursor();
    void updateScrollBar();
    void ensureRowVisible(int row);

    bool m_hasCells = false;
    bool m_scrolled = false;
    int m_column = 0;
    int m_anchor = 16; // 08:00
    int m_cursor = 16;
};

} // namespace raz
