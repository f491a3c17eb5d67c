// Storage of the settings object: the CONFIG row (always ID 1), the master
// lists behind it and, through configuracaoregistro.cpp, the workstation's
// settings store.
#include "store/configuracao.h"

#include "store/datamodule.h"
#include "store/entidades.h"
#include "store/perfil.h"
#include "store/periodo.h"
#include "store/periodoprotocolo.h"
#include "store/protocolo.h"
#include "store/tipoperiodo.h"
#include "store/usuario.h"

#include <iterator>

using db::TConsulta;

namespace {

struct TColunaInteira {
    const char* nome;
    int (TConfiguracao::*pega)() const;
    void (TConfiguracao::*ajusta)(const int&);
};

#define COLUNA(nome, Prop) {nome, &TConfiguracao::Pega##Prop, &TConfiguracao::Ajusta##Prop}

const TColunaInteira kColunasInteiras[] = {
    COLUNA("PROTOCOLODEF", IDProtocoloPadrao),
    COLUNA("USUARIODEF", IDUsuarioPadrao),
    COLUNA("RESPONSAVELDEF", IDResponsavelPadrao),
    COLUNA("PROTOCOLODEFMAPA", IDProtocoloPadraoMAPA),
    COLUNA("MAIOR_LIM_PAS_PT", MaiorLimPASPT),
    COLUNA("MAIOR_LIM_PAD_PT", MaiorLimPADPT),
    COLUNA("MAIOR_LIM_FC_PT", MaiorLimFCPT),
    COLUNA("MENOR_LIM_PAS_PT", MenorLimPASPT),
    COLUNA("MENOR_LIM_PAD_PT", MenorLimPADPT),
    COLUNA("MENOR_LIM_FC_PT", MenorLimFCPT),
    COLUNA("MAIOR_LIM_PAS_TOT", MaiorLimPASTOT),
    COLUNA("MAIOR_LIM_PAD_TOT", MaiorLimPADTOT),
    COLUNA("MAIOR_LIM_FC_TOT", MaiorLimFCTOT),
    COLUNA("MENOR_LIM_PAS_TOT", MenorLimPASTOT),
    COLUNA("MENOR_LIM_PAD_TOT", MenorLimPADTOT),
    COLUNA("MENOR_LIM_FC_TOT", MenorLimFCTOT),
    COLUNA("MAIOR_LIM_PAS_VG", MaiorLimPASVG),
    COLUNA("MAIOR_LIM_PAD_VG", MaiorLimPADVG),
    COLUNA("MAIOR_LIM_FC_VG", MaiorLimFCVG),
    COLUNA("MENOR_LIM_PAS_VG", MenorLimPASVG),
    COLUNA("MENOR_LIM_PAD_VG", MenorLimPADVG),
    COLUNA("MENOR_LIM_FC_VG", MenorLimFCVG),
    COLUNA("MAIOR_LIM_PAS_SN", MaiorLimPASSN),
    COLUNA("MAIOR_LIM_PAD_SN", MaiorLimPADSN),
    COLUNA("MAIOR_LIM_FC_SN", MaiorLimFCSN),
    COLUNA("MENOR_LIM_PAS_SN", MenorLimPASSN),
    COLUNA("MENOR_LIM_PAD_SN", MenorLimPADSN),
    COLUNA("MENOR_LIM_FC_SN", MenorLimFCSN),
    COLUNA("TELEMEDICINA", Telemedicina),
};

#undef COLUNA

// The columns this program writes, in the order of the insert and the update.
QStringList Colunas()
{
    QStringList c{QStringLiteral("ID"),           QStringLiteral("AUTOLOGIN"),    QStringLiteral("VWKARAI"),
                  QStringLiteral("PROTOCOLODEF"), QStringLiteral("USUARIODEF"),   QStringLiteral("RESPONSAVELDEF"),
                  QStringLiteral("LOGO"),         QStringLiteral("ENDERECOSERV"), QStringLiteral("NOMESERVICO"),
                  QStringLiteral("FONESERVICO"),  QStringLiteral("EMAILSERVICO"), QStringLiteral("MAPA"),
                  QStringLiteral("MRPA"),         QStringLiteral("PROTOCOLODEFMAPA")};
    for (const TColunaInteira& col : kColunasInteiras)
        if (QLatin1String(col.nome).startsWith(QLatin1String("MAIOR_")) ||
            QLatin1String(col.nome).startsWith(QLatin1String("MENOR_")))
            c << QString::fromLatin1(col.nome);
    c << QStringLiteral("TELEMEDICINA") << QStringLiteral("LER_ONDAS");
    return c;
}

QString SqlInsere()
{
    const QStringList c = Colunas();
    return QStringLiteral("INSERT INTO CONFIG (%1) VALUES (:%2)")
        .arg(c.join(QStringLiteral(", ")), c.join(QStringLiteral(", :")));
}

QString SqlAtualiza(bool comLogo)
{
    QStringList atribuicoes;
    for (const QString& coluna : Colunas())
        if (coluna != QLatin1String("ID") && (comLogo || coluna != QLatin1String("LOGO")))
            atribuicoes << coluna + QStringLiteral("=:") + coluna;
    return QStringLiteral("UPDATE CONFIG SET %1 WHERE ID = :ID").arg(atribuicoes.join(QStringLiteral(", ")));
}

// Whether 'objeto' is a live item of 'lista'.
bool Vivo(const TColecaoDeObjetosPersistentes& lista, const TObjetoPersistente* objeto)
{
    for (int i = 0; i < lista.PegaQuantidade(); ++i)
        if (lista.PegaItem(i) == objeto)
            return true;
    return false;
}

// Whether any item of 'lista', removed ones included, has the identifier.
bool TemId(const TColecaoDeObjetosPersistentes& lista, int id)
{
    for (int i = 0; i < lista.PegaQuantidadeTotal(); ++i)
        if (lista.PegaItem(i)->PegaID() == id)
            return true;
    return false;
}

// Appends one object per row of 'sql'; with 'soNovas', only rows whose
// identifier no item has. False when the statement gave no row.
template <typename T>
bool CarregaLista(TColecaoDeObjetosPersistentes& lista, const QString& sql, bool soNovas)
{
    TConsulta q(pDataModule->pSQLConnection, sql);
    q.Abre();
    for (; !q.Eof(); q.Proximo()) {
        if (soNovas && TemId(lista, int(q.Campo(QStringLiteral("ID")).ComoInteiro())))
            continue;
        auto* item = new T;
        lista.Adiciona(item); // before loading: the list owns it whatever happens
        item->RecuperaDoDataSet(q);
    }
    return !q.Vazia();
}

const QString kSqlTiposPeriodos = QStringLiteral("SELECT * FROM TIPOSPERIODOS ORDER BY ID");
const QString kSqlPeriodos = QStringLiteral("SELECT * FROM PERIODOS ORDER BY ID");
const QString kSqlProtocolos = QStringLiteral("SELECT * FROM PROTOCOLOS ORDER BY ID");
// Ordered, so that the first profile (the administrator's) stays first.
const QString kSqlPerfis = QStringLiteral("SELECT * FROM PERFUSUARIOS ORDER BY ID");
const QString kSqlUsuarios = QStringLiteral("SELECT * FROM USUARIOS WHERE IDENT <> 'Remoto' ORDER BY ID");

void Referencia(bool valida, const QString& oQue, const QString& nome, const QString& doQue,
                const QString& nomeReferido)
{
    if (!valida)
        throw db::EBancoDeDados(QStringLiteral("%1 \"%2\" usa %3 \"%4\", que foi excluído; as configurações não "
                                               "foram gravadas.")
                                    .arg(oQue, nome, doQue, nomeReferido));
}

} // namespace

TConfiguracaoPersistente::TConfiguracaoPersistente(TConfiguracao* configuracao) : m_configuracao(configuracao) {}

TConfiguracaoPersistente::~TConfiguracaoPersistente() = default;

// ------------------------------------------------------------------ load

void TConfiguracaoPersistente::Carrega(int id)
{
    if (!LeLinha(id)) {
        PrimeiraExecucao();
        if (!LeLinha(1))
            throw db::EBancoDeDados(QStringLiteral("A linha de configurações não foi gravada na base de dados."));
    }
    // Each list after the lists its items refer to.
    CarregaTiposPeriodos();
    CarregaPeriodos();
    CarregaProtocolos();
    CarregaPerfis();
    CarregaUsuarios();
    LeRegistro();
}

bool TConfiguracaoPersistente::LeLinha(int id)
{
    TConsulta q(pDataModule->pSQLConnection, QStringLiteral("SELECT * FROM CONFIG WHERE ID = :ID"));
    q.Param(QStringLiteral("ID")).AjustaInteiro(id);
    q.Abre();
    if (q.Eof())
        return false;
    TConfiguracao& c = *m_configuracao;
    auto campo = [&q](const char* coluna) { return q.Campo(QString::fromLatin1(coluna)); };
    c.AjustaAutoLogin(campo("AUTOLOGIN").ComoInteiro() != 0);
    for (const TColunaInteira& col : kColunasInteiras)
        (c.*col.ajusta)(int(campo(col.nome).ComoInteiro()));
    c.AjustaVwkarai(campo("VWKARAI").ComoInteiro() != 0);
    c.m_logo = campo("LOGO").ComoBytes(); // the stored picture: not a replacement
    c.AjustaEnderecoServico(campo("ENDERECOSERV").ComoTexto());
    c.AjustaNomeServico(campo("NOMESERVICO").ComoTexto());
    c.AjustaFoneServico(campo("FONESERVICO").ComoTexto());
    c.AjustaEmailServico(campo("EMAILSERVICO").ComoTexto());
    AjustaID(int(campo("ID").ComoInteiro()));
    c.AjustaDiarioMAPA(campo("MAPA").ComoBytes());
    c.AjustaDiarioMRPA(campo("MRPA").ComoBytes());
    c.AjustaLerOndas(campo("LER_ONDAS").ComoInteiro() != 0);
    return true;
}

void TConfiguracaoPersistente::PrimeiraExecucao()
{
    // A database without its settings row. The workstation's values are read
    // first, so that the save below does not overwrite them with values
    // never read; the factory values fill what is missing.
    TConfiguracao& c = *m_configuracao;
    AjustaEstado(Novo);
    LeRegistro();
    c.CarregaPadroesDeFabrica();
    // Saved at once (row, store, lists): the factory user then exists, with
    // its identifier, before any login.
    Grava();
    // The automatic login and the default physician name the factory user,
    // whatever identifier the database gave it.
    const auto* usuario = c.Usuarios.Item<TUsuario>(0);
    if (usuario && usuario->PegaID() != c.PegaIDUsuarioPadrao()) {
        c.AjustaIDUsuarioPadrao(usuario->PegaID());
        c.AjustaIDResponsavelPadrao(usuario->PegaID());
        Grava();
    }
    // Loaded again below, with the rows the database already had.
    c.LiberaListas();
}

void TConfiguracaoPersistente::CarregaTiposPeriodos()
{
    CarregaLista<TTipoPeriodo>(m_configuracao->TiposPeriodos, kSqlTiposPeriodos, false);
}

void TConfiguracaoPersistente::CarregaPeriodos()
{
    CarregaLista<TPeriodo>(m_configuracao->Periodos, kSqlPeriodos, false);
}

void TConfiguracaoPersistente::CarregaProtocolos()
{
    if (!CarregaLista<TProtocoloMRPA>(m_configuracao->Protocolos, kSqlProtocolos, false))
        m_configuracao->CriaProtocoloPadrao();
}

void TConfiguracaoPersistente::CarregaPerfis()
{
    if (!CarregaLista<TPerfilDeUsuario>(m_configuracao->Perfis, kSqlPerfis, false))
        m_configuracao->CriaPerfilPadrao();
}

void TConfiguracaoPersistente::CarregaUsuarios()
{
    // "Remoto" (and a user without login) is not one of the program's users.
    if (!CarregaLista<TUsuario>(m_configuracao->Usuarios, kSqlUsuarios, false))
        m_configuracao->CriaUsuarioPadrao();
}

// ------------------------------------------------------------------ save

void TConfiguracaoPersistente::Insere()
{
    ConfereReferencias();
    AjustaID(1);
    GravaLinha(SqlInsere(), true);
    GravaRegistro();
    m_configuracao->LimpaLogoAlterado();
}

void TConfiguracaoPersistente::Atualiza(int)
{
    ConfereReferencias();
    const bool comLogo = m_configuracao->PegaLogoAlterado();
    GravaLinha(SqlAtualiza(comLogo), comLogo);
    // Cleared once written: a failed save writes the new picture next time.
    if (comLogo)
        m_configuracao->LimpaLogoAlterado();
    GravaRegistro();
}

void TConfiguracaoPersistente::GravaLinha(const QString& sql, bool insere)
{
    const TConfiguracao& c = *m_configuracao;
    entidades::ConfereTextos(QStringLiteral("CONFIG"),
                             {{c.m_enderecoServico, "ENDERECOSERV", "Endereço do serviço"},
                              {c.m_nomeServico, "NOMESERVICO", "Nome do serviço"},
                              {c.m_foneServico, "FONESERVICO", "Telefone do serviço"},
                              {c.m_emailServico, "EMAILSERVICO", "E-mail do serviço"}},
                             QStringLiteral("das configurações"));
    TConsulta q(pDataModule->pSQLConnection, sql);
    q.Param(QStringLiteral("ID")).AjustaInteiro(1);
    q.Param(QStringLiteral("AUTOLOGIN")).AjustaBool(c.PegaAutoLogin());
    q.Param(QStringLiteral("VWKARAI")).AjustaBool(c.PegaVwkarai());
    for (const TColunaInteira& col : kColunasInteiras)
        q.Param(QString::fromLatin1(col.nome)).AjustaInteiro((c.*col.pega)());
    if (q.Parametros().contains(QStringLiteral("LOGO")))
        q.Param(QStringLiteral("LOGO")).AjustaBytes(c.PegaLogo());
    q.Param(QStringLiteral("ENDERECOSERV")).AjustaTexto(c.PegaEnderecoServico());
    q.Param(QStringLiteral("NOMESERVICO")).AjustaTexto(c.PegaNomeServico());
    q.Param(QStringLiteral("FONESERVICO")).AjustaTexto(c.PegaFoneServico());
    q.Param(QStringLiteral("EMAILSERVICO")).AjustaTexto(c.PegaEmailServico());
    q.Param(QStringLiteral("MAPA")).AjustaBytes(c.PegaDiarioMAPA());
    q.Param(QStringLiteral("MRPA")).AjustaBytes(c.PegaDiarioMRPA());
    q.Param(QStringLiteral("LER_ONDAS")).AjustaBool(c.PegaLerOndas());
    const int linhas = q.Executa();
    if (!insere)
        entidades::ConfereLinhaAtualizada(linhas, QStringLiteral("A linha de configurações"));
}

void TConfiguracaoPersistente::ConfereReferencias() const
{
    // A row must never point at a row that is about to be deleted.
    const TConfiguracao& c = *m_configuracao;
    for (int i = 0; i < c.Periodos.PegaQuantidade(); ++i) {
        const auto* periodo = c.Periodos.Item<TPeriodo>(i);
        if (const TTipoPeriodo* tipo = periodo->PegaTipoPeriodo())
            Referencia(Vivo(c.TiposPeriodos, tipo), QStringLiteral("O período"), periodo->PegaNome(),
                       QStringLiteral("o tipo de período"), tipo->PegaNome());
    }
    for (int i = 0; i < c.Protocolos.PegaQuantidade(); ++i) {
        const auto* protocolo = c.Protocolos.Item<TProtocoloMRPA>(i);
        const TColecaoDeObjetosPersistentes& ligacoes = protocolo->PegaPeriodos();
        for (int j = 0; j < ligacoes.PegaQuantidade(); ++j)
            if (const TPeriodo* periodo = ligacoes.Item<TPeriodoProtocolo>(j)->PegaPeriodo())
                Referencia(Vivo(c.Periodos, periodo), QStringLiteral("O protocolo"), protocolo->PegaNome(),
                           QStringLiteral("o período"), periodo->PegaNome());
    }
    for (int i = 0; i < c.Usuarios.PegaQuantidade(); ++i) {
        const auto* usuario = c.Usuarios.Item<TUsuario>(i);
        if (const TPerfilDeUsuario* perfil = usuario->PegaPerfil())
            Referencia(Vivo(c.Perfis, perfil), QStringLiteral("O usuário"), usuario->PegaNome(),
                       QStringLiteral("o perfil"), perfil->PegaDesignacao());
    }
}

void TConfiguracaoPersistente::AposGravar()
{
    // Referred rows before the rows that refer to them, so that every link
    // is written with the identifier of a saved row; deletions the other
    // way round. Removed items stay in their lists (a second delete finds
    // no row and is harmless).
    TConfiguracao& c = *m_configuracao;
    ConfereReferencias();
    TColecaoDeObjetosPersistentes* const ordem[] = {&c.TiposPeriodos, &c.Periodos, &c.Protocolos, &c.Perfis,
                                                     &c.Usuarios};
    for (TColecaoDeObjetosPersistentes* lista : ordem)
        for (int i = 0; i < lista->PegaQuantidade(); ++i)
            lista->PegaItem(i)->Grava();
    for (auto it = std::rbegin(ordem); it != std::rend(ordem); ++it)
        for (int i = (*it)->PegaQuantidade(); i < (*it)->PegaQuantidadeTotal(); ++i)
            (*it)->PegaItem(i)->Apaga();
}

// ---------------------------------------------------------------- reload

void TConfiguracaoPersistente::AtualizaListas()
{
    AtualizaTiposPeriodos();
    AtualizaPeriodos();
    AtualizaProtocolos();
    AtualizaPerfis();
    AtualizaUsuarios();
}

// A row whose object was removed here is not brought back: its deletion
// is still due at the next save.
void TConfiguracaoPersistente::AtualizaTiposPeriodos()
{
    CarregaLista<TTipoPeriodo>(m_configuracao->TiposPeriodos, kSqlTiposPeriodos, true);
}

void TConfiguracaoPersistente::AtualizaPeriodos()
{
    CarregaLista<TPeriodo>(m_configuracao->Periodos, kSqlPeriodos, true);
}

void TConfiguracaoPersistente::AtualizaProtocolos()
{
    CarregaLista<TProtocoloMRPA>(m_configuracao->Protocolos, kSqlProtocolos, true);
}

void TConfiguracaoPersistente::AtualizaPerfis()
{
    CarregaLista<TPerfilDeUsuario>(m_configuracao->Perfis, kSqlPerfis, true);
}

void TConfiguracaoPersistente::AtualizaUsuarios()
{
    CarregaLista<TUsuario>(m_configuracao->Usuarios, kSqlUsuarios, true);
}

// ---------------------------------------------------------------- users

TUsuario* TConfiguracaoPersistente::PegaUsuarioDoBanco(const QString& coluna, const QString& valor)
{
    TConsulta q(pDataModule->pSQLConnection,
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
