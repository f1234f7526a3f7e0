#pragma once

#include <QList>
#include <QString>

namespace raz {

// A field's edit mask in the notation the rule data and the data module use
// ("99999\-9999;0; ": mask, whether literals are stored, blank character) and
// what a line edit needs of it. The notation differs from Qt's input masks:
// "0" is a required digit and "9" an optional one (the other way round in Qt),
// "L"/"l" letters, "A"/"a" letters or digits, "C"/"c" any character, "_" a
// blank, "!" only trims, "<>" ends a case change; everything else is a literal,
// so the characters Qt reads as mask characters are escaped.
class TEditMask {
public:
    TEditMask() = default;
    explicit TEditMask(const QString& mask);

    bool isEmpty() const { return m_positions.isEmpty(); }
    // The Qt input mask, blank character included ("99999-0000; ").
    QString inputMask() const { return m_inputMask; }
    // Whether the literals are part of the stored value (";1").
    bool storesLiterals() const { return m_storeLiterals; }
    QChar blank() const { return m_blank; }

    // The value to store from the text a masked line edit shows: without the
    // literals unless they are stored, without blanks, trimmed at the end.
    QString storedValue(const QString& shown) const;

    // Qt's input mask for a mask text (empty for an empty mask).
    static QString toInputMask(const QString& mask) { return TEditMask(mask).inputMask(); }

private:
    struct Position {
        bool literal = false;
        QChar ch;
    };
    QList<Position> m_positions;
    QString m_inputMask;
    bool m_storeLiterals = true;
    QChar m_blank = QLatin1Char('_');
};

} // namespace raz
