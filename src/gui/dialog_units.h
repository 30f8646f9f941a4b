#pragma once

// Dialog templates give positions in dialog units, which scale with the dialog's
// font: a horizontal unit is a quarter of the font's average character width, a
// vertical unit an eighth of its height.

#include <QFont>
#include <QRect>
#include <QSize>

namespace brenmoor {

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    DialogUnits(int baseX, int baseY) : baseX_(baseX), baseY_(baseY) {}

    int baseX() const { return baseX_; }
    int baseY() const { return baseY_; }

    int x(int units) const;
    int y(int units) const;
    // A rectangle given as left, top, width, height in dialog units.
    QRect rect(int left, int top, int width, int height) const;
    QSize size(int width, int height) const;

private:
    int baseX_ = 0;
    int baseY_ = 0;
};

} // namespace brenmoor
