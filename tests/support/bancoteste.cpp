/*
 * Each test works on its own copy of a database file, opened by the constructor and closed by the
 * destructor; Conta and Executa go through that same connection.
 */
#include "bancoteste.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

QString CaminhoBancoModelo() { return qEnvironmentVariable("PRESSORIA_TEMPLATE_DB"); }

TBancoTeste::TBancoTeste(const TAmbienteTeste& ambiente, bool moduloDeDados, const QString& modeloDado)
    : m_ambiente(ambiente), m_pasta(ambiente.PastaDados()),
      m_caminho(ambiente.PastaDados() + QStringLiteral("DB/Pressoria.GDB"))
{
    QDir().mkpath(m_pasta + QStringLiteral("DB"));
    const QString modelo = modeloDado.isEmpty() ? CaminhoBancoModelo() : modeloDado;
    // QFile::copy refuses to overwrite, so a second instance on the same ambiente throws here too.
    if (modelo.isEmpty() || !QFile::copy(modelo, m_caminho))
        throw std::runtime_error("banco modelo ausente: " + modelo.toStdString());
    // The copy inherits the template's permissions, and a read-only template would leave it
    // unwritable.
    QFile::setPermissions(m_caminho, QFile::ReadOwner | QFile::WriteOwner);
    if (moduloDeDados) {
        m_dm = std::make_unique<TpDataModule>();
        m_dm->pSQLConnection.Abre(m_caminho);
    } else {
        m_conexao = std::make_unique<db::TConexao>();
        m_conexao->Abre(m_caminho);
    }
}

TBancoTeste::~TBancoTeste()
{
    // An exception leaving a destructor would end the test process.
    try {
        Conexao().Fecha();
    } catch (...) {
    }
}

int TBancoTeste::Conta(const QString& sqlCount)
{
    db::TConsulta q(Conexao(), sqlCount);
    q.Abre();
    return int(q.Campo(0).ComoInteiro());
}

void TBancoTeste::Executa(const QString& sql)
{
    db::TConsulta q(Conexao(), sql);
    q.Executa();
}
