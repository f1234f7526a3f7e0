#pragma once

#include "core/transactions/process_fixture.h"

#include "gui/controls/cdv_data_control.h"
#include "gui/transactions/transaction_module.h"
#include "host/host_link.h"
#include "host/host_link_settings.h"
#include "keying.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace raz::test {

// The shipped rule data over a prepared data root, with the desktop's
// transaction module (no host behind its link) for an entry window to use.
class EntryFixture : public ProcessFixture {
protected:
    void SetUp() override
    {
        ProcessFixture::SetUp();
        link = std::make_unique<THostLink>(HostLinkSettings{}, s_root->file(QStringLiteral("hostlink.log")));
        transactions = std::make_unique<TTransactionModule>(*link);
    }
    void TearDown() override
    {
        transactions.reset();
        link.reset();
        ProcessFixture::TearDown();
    }
    TdmProcess& tp() { return transactions->process(); }

    std::unique_ptr<THostLink> link;
    std::unique_ptr<TTransactionModule> transactions;
};

} // namespace raz::test
