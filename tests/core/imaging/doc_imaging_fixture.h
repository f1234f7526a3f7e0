#pragma once

#include "../host/transmission_fixture.h"

#include "app/zazavizavidivav.h"
#include "host/cache_values.h"
#include "host/gateway.h"
#include "imaging/doc_image_service.h"
#include "imaging/doc_imaging.h"
#include "transactions/dm_process.h"
#include "transactions/host_module.h"
#include "transactions/standalone_process.h"
#include "validation/cdv_table.h"

#include <QPainter>

namespace raz::test {

// The demo company signed on to the shared test host with its transaction
// module and host module (the host behind the documents' submission), the
// gateway with the sign-on values, and the document service over it.
class DocImagingHostTest : public TransmissionTest {
protected:
    void SetUp() override
    {
        TransmissionTest::SetUp();
        TCacheValues::instance().clear();
        TCacheValues::instance().signOn(QStringLiteral("IN"), QString::fromLatin1(Cmf), 1800, Password,
                                        THostLink::RegistryKey, user, QStringLiteral("RAZIN01000"));
        gateway = std::make_unique<TGateway>(*link, GatewaySettings(), logPath());
        service = std::make_unique<TDocImageService>(*gateway);
        process = std::make_unique<TStandaloneProcess>();
        module = std::make_unique<THostModule>(*link, process->process(), &transmissionDialogs, &printer);
    }
    void TearDown() override
    {
        module.reset();
        process.reset();
        service.reset();
        gateway.reset();
        TCacheValues::instance().clear();
        TransmissionTest::TearDown();
    }

    // A registration the state has accepted.
    QString acceptedRegistration()
    {
        const QString control = nextControl("DI");
        addRegistration(control);
        QStringList controls{control};
        QStringList messages;
        EXPECT_TRUE(module->SendRegistrations(controls, messages)) << messages.join('|').toStdString();
        return control;
    }

    std::unique_ptr<TDocImaging> imaging()
    {
        auto d = std::make_unique<TDocImaging>(service.get(), app().DataRoot(), QString::fromLatin1(Cmf));
        d->setRecord(TDocImaging::recordIn(process->process().tblRegT()));
        return d;
    }

    QString regtField(const QString& control, const char* name)
    {
        TDataSet& t = process->process().tblRegT();
        t.refresh();
        EXPECT_TRUE(t.locate(QStringLiteral("Control"), {control}));
        return recordfields::text(t, QString::fromLatin1(name));
    }

    // What the host holds: "CONTROL BUNDLE pages saves", and the pages.
    QString hostDocuments() const
    {
        return QString::fromUtf8(s_host->run({QStringLiteral("documents"), QStringLiteral("list")}));
    }

    // A scanned-looking page: white with a line of text and a page number.
    static QImage page(int number, int width = 850, int height = 1100)
    {
        QImage i(width, height, QImage::Format_Grayscale8);
        i.fill(Qt::white);
        QPainter p(&i);
        QFont f = p.font();
        f.setPixelSize(28);
        p.setFont(f);
        p.drawText(60, 120, QStringLiteral("PAGE %1 OF THE TITLE APPLICATION").arg(number));
        return i;
    }

    std::unique_ptr<TGateway> gateway;
    std::unique_ptr<TDocImageService> service;
    std::unique_ptr<TStandaloneProcess> process;
    std::unique_ptr<THostModule> module;
};

} // namespace raz::test
