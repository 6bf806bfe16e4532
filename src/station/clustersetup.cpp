// The DX cluster's settings dialog, 200 × 132 dialog units, not resizable.
#include "station/clustersetup.h"

#include <iterator>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "platform/inisections.h"
#include "platform/procedurenames.h"
#include "platform/windowlayout.h"
#include "station/clustersetup.window.h"

namespace jurnal {
namespace {

// Well-known nodes to pick from; picking one fills the node and port, which stay editable.
struct KnownNode {
  const char* name;
  const char* host;
  std::uint16_t port;
};
constexpr KnownNode kKnownNodes[] = {
    {"VE7CC", "dxc.ve7cc.net", 23},
    {"W3LPL", "w3lpl.net", 7373},
    {"NC7J", "dxc.nc7j.com", 7373},
    {"DXFun", "dxfun.com", 8000},
    {"DL9GTB", "cluster.dl9gtb.de", 8000},
    {"RBN CW/RTTY", "telnet.reversebeacon.net", 7000},
    {"RBN FT8/FT4", "telnet.reversebeacon.net", 7001},
};

}  // namespace

ClusterSetup::ClusterSetup(ContextPtr context)
    : SetupDialog(name::ClusterSetup, std::move(context), windows::clustersetup::kTable) {}

SetupKeys ClusterSetup::fill(const WindowLayout& layout) {
  const ClusterSettings current = loadClusterSettings(iniFilePath().toStdString());

  m_nodes = layout.prompted<QComboBox>("CLUSTER:NODES");
  m_nodes->addItem(QString::fromUtf8("другой узел"));
  for (const KnownNode& node : kKnownNodes) {
    m_nodes->addItem(QStringLiteral("%1 — %2:%3")
                         .arg(QString::fromUtf8(node.name), QString::fromLatin1(node.host))
                         .arg(node.port));
    if (current.host == node.host && current.port == node.port)
      m_nodes->setCurrentIndex(m_nodes->count() - 1);
  }
  connect(m_nodes, &QComboBox::activated, this, [this](int index) {
    if (index < 1 || index > static_cast<int>(std::size(kKnownNodes))) return;
    const KnownNode& node = kKnownNodes[index - 1];
    m_host->setText(QString::fromLatin1(node.host));
    m_port->setText(QString::number(node.port));
  });
  m_host = textEntry(layout, "CLUSTER:HOST", current.host, 255);
  m_port = portEntry(layout, "CLUSTER:PORT", current.port);
  m_call = textEntry(layout, "CLUSTER:CALL", current.call, 20);
  m_call->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[A-Za-z0-9/-]*")), m_call));
  m_password = textEntry(layout, "CLUSTER:PASSWORD", current.password);
  m_connect = layout.get<QCheckBox>("CLUSTER:CONNECT");
  m_connect->setChecked(current.connect);
  return {{m_nodes, m_host, m_port, m_call, m_password, m_connect},
          {m_host, m_port, m_call, m_password},
          m_host};
}

void ClusterSetup::accept() {
  ClusterSettings s;
  s.host = m_host->text().trimmed().toStdString();
  s.port = typedPort(m_port, ClusterSettings::kDefaultPort);
  s.call = m_call->text().trimmed().toUpper().toStdString();
  s.password = m_password->text().toStdString();
  s.connect = m_connect->isChecked();
  const QString ini = iniFilePath();
  closeWhenWritten(saveClusterSettings(ini.toStdString(), s), MessageCode::ClusterNotSaved, ini);
}

}  // namespace jurnal
