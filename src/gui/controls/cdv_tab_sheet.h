#pragma once

#include "validation/cdv_tab_page.h"

#include <QWidget>

namespace raz {

// A page of a TCDVPageControl that the validation engine treats as a
// container. Tag > 0: the engine hides the page with its tab.
class TCDVTabSheet : public QWidget, public ICDVTabPage {
    Q_OBJECT
    Q_PROPERTY(int Tag READ tag WRITE setTag)
public:
    explicit TCDVTabSheet(QWidget* parent = nullptr);

    ICDVTabControl* tabControl() const override;
    int pageIndex() const override;
    int tag() const override { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

private:
    int m_tag = 0;
};

} // namespace raz
