#include "configuracao.h"

#include "datamodule.h"
#include "entidades.h"
#include "perfil.h"
#include "periodo.h"
#include "protocolo.h"
#include "solvira.h"
#include "tipoperiodo.h"
#include "usuario.h"

namespace {

template <typename T, typename Condicao>
T* Procura(const TColecaoDeObjetosPersistentes& lista, Condicao condicao)
{
    for (int i = 0; i < lista.PegaQuantidade(); ++i) {
        T* item = lista.Item<T>(i);
        if (condicao(item))
            return item;
    }
    return nullptr;
}

template <typename T>
T* ProcuraPorId(const TColecaoDeObjetosPersistentes& lista, int id)
{
    return Procura<T>(lista, [id](const T* item) { return item->PegaID() == id; });
}

template <typename T>
T* ProcuraPorNome(const TColecaoDeObjetosPersistentes& lista, const QString& nome)
{
    return Procura<T>(lista, [&nome](const T* item) { return item->PegaNome() == nome; });
}

template <typename T>
void Libera(TColecaoDeObjetosPersistentes& lista)
{
    for (int i = 0; i < lista.PegaQuantidadeTotal(); ++i)
        delete lista.Item<T>(i);
    lista.Esvazia();
}

} // namespace

TConfiguracao* ConfiguracaoAtual()
{
    return pSolvira ? pSolvira->PegaConfiguracao() : nullptr;
}

// ------------------------------------------------------------ persistence

TConfiguracaoPersistente::TConfiguracaoPersistente(TConfiguracao* configuracao) : m_configuracao(configuracao) {}

TConfiguracaoPersistente::~TConfiguracaoPersistente() = default;

TUsuario* TConfiguracaoPersistente::PegaUsuarioDoBanco(const QString& coluna, const QString& valor)
{
    db::TConsulta q(pDataModule->pSQLConnection,
                    QStringLiteral("SELECT * FROM USUARIOS WHERE ") + coluna + QStringLiteral(" = :VALOR"));
    q.Param(QStringLiteral("VALOR")).AjustaTexto(valor);
    try {
        q.Abre();
    } catch (const db::EBancoDeDados& e) {
        if (!entidades::ValorNaoCabe(e))
            throw;
        return nullptr; // a login longer than the column is nobody's
    }
    if (q.Eof())
        return nullptr;
    auto usuario = std::make_unique<TUsuario>();
    usuario->RecuperaDoDataSet(q);
    m_usuariosDoBanco.push_back(std::move(usuario));
    return m_usuariosDoBanco.back().get();
}

// ---------------------------------------------------------------- settings

TConfiguracao::TConfiguracao() : TConfiguracaoPersistente(this) {}

TConfiguracao::~TConfiguracao()
{
    // Protocols first: their links point at periods of the library.
    Libera<TProtocoloMRPA>(Protocolos);
    Libera<TUsuario>(Usuarios);
    Libera<TPerfilDeUsuario>(Perfis);
    Libera<TPeriodo>(Periodos);
    Libera<TTipoPeriodo>(TiposPeriodos);
}

TPerfilDeUsuario* TConfiguracao::PegaPerfilPorId(int id) const
{
    return ProcuraPorId<TPerfilDeUsuario>(Perfis, id);
}
TProtocoloMRPA* TConfiguracao::PegaProtocoloPorId(int id) const
{
    return ProcuraPorId<TProtocoloMRPA>(Protocolos, id);
}
TPeriodo* TConfiguracao::PegaPeriodoPorId(int id) const
{
    return ProcuraPorId<TPeriodo>(Periodos, id);
}
TTipoPeriodo* TConfiguracao::PegaTipoPeriodoPorId(int id) const
{
    return ProcuraPorId<TTipoPeriodo>(TiposPeriodos, id);
}

TProtocoloMRPA* TConfiguracao::PegaProtocoloPorNome(const QString& nome) const
{
    return ProcuraPorNome<TProtocoloMRPA>(Protocolos, nome);
}
TPeriodo* TConfiguracao::PegaPeriodoPorNome(const QString& nome) const
{
    return ProcuraPorNome<TPeriodo>(Periodos, nome);
}
TTipoPeriodo* TConfiguracao::PegaTipoPeriodoPorNome(const QString& nome) const
{
    return ProcuraPorNome<TTipoPeriodo>(TiposPeriodos, nome);
}

TUsuario* TConfiguracao::PegaUsuarioPorId(int id)
{
    if (id >= 0)
        if (TUsuario* u = ProcuraPorId<TUsuario>(Usuarios, id))
            return u;
    return PegaUsuarioDoBanco(QStringLiteral("ID"), QString::number(id));
}

TUsuario* TConfiguracao::PegaUsuarioPorNome(const QString& nome)
{
    if (TUsuario* u = ProcuraPorNome<TUsuario>(Usuarios, nome))
        return u;
    return PegaUsuarioDoBanco(QStringLiteral("NOME"), nome);
}

TUsuario* TConfiguracao::PegaUsuarioPorIdent(const QString& ident)
{
    if (TUsuario* u = Procura<TUsuario>(
            Usuarios, [&ident](const TUsuario* item) { return entidades::Apara(item->PegaIdent()) == ident; }))
        return u;
    return PegaUsuarioDoBanco(QStringLiteral("IDENT"), ident);
}
