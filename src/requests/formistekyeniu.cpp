/*
 * Shows a distributor web page in the embedded WebBrowser above a "Kapat" button that closes the
 * window.
 */
#include "requests/formistekyeniu.h"

#include "platform/widgets/webguncelle.h"
#include "server/deployment.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

Tformistekyeni::Tformistekyeni(QWidget* parent) : QDialog(parent)
{
    setObjectName("Tformistekyeni");
    resize(780, 555);

    sitem = new WebBrowser(this);
    sitem->setObjectName("sitem");

    Button1 = new QPushButton(QStringLiteral("Kapat"), this);
    Button1->setObjectName("Button1");
    Button1->setFixedWidth(131);
    connect(Button1, &QPushButton::clicked, this, &Tformistekyeni::Button1Click);

    auto* strip = new QWidget(this);
    strip->setFixedHeight(41);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->addWidget(Button1);
    stripLayout->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sitem, 1);
    layout->addWidget(strip);
}

Tformistekyeni::~Tformistekyeni() = default;

void Tformistekyeni::Navigate(const QUrl& address)
{
    // The allowed hosts are renewed from Deployment before each navigation, so they always match
    // the current deployment values.
    sitem->setAllowedHosts(Deployment().distributorHosts());
    sitem->navigate(address);
}

QString Tformistekyeni::address() const
{
    return sitem->address();
}

// Closes with the Rejected result.
void Tformistekyeni::Button1Click()
{
    reject();
}
