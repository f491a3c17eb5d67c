#pragma once
// The settings object: one per run, made and owned by the application
// context. It owns the five master lists (profiles, users without "Remoto",
// protocols, periods, period types) and every object in them, removed ones
// included; the entities find profiles, protocols, periods and types here.
#include "persistencia.h"
#include "propriedade.h"

#include <QString>
#include <memory>
#include <vector>

class TConfiguracao;
class TPerfilDeUsuario;
class TPeriodo;
class TProtocoloMRPA;
class TTipoPeriodo;
class TUsuario;

class TConfiguracaoPersistente : public TObjetoPersistente {
public:
    explicit TConfiguracaoPersistente(TConfiguracao* configuracao);
    ~TConfiguracaoPersistente() override;

    // A user read from the database by one column ("ID", "NOME" or "IDENT",
    // never a caller's text), or null. The object is not put in the user
    // list; the settings object keeps it alive for the rest of the run.
    TUsuario* PegaUsuarioDoBanco(const QString& coluna, const QString& valor);

protected:
    TConfiguracao* m_configuracao;

private:
    std::vector<std::unique_ptr<TUsuario>> m_usuariosDoBanco;
};

class TConfiguracao : public TConfiguracaoPersistente {
public:
    TConfiguracao();
    ~TConfiguracao() override;
    TConfiguracao(const TConfiguracao&) = delete;
    TConfiguracao& operator=(const TConfiguracao&) = delete;

    TColecaoDeObjetosPersistentes Perfis;        // TPerfilDeUsuario
    TColecaoDeObjetosPersistentes Usuarios;      // TUsuario
    TColecaoDeObjetosPersistentes Protocolos;    // TProtocoloMRPA
    TColecaoDeObjetosPersistentes Periodos;      // TPeriodo
    TColecaoDeObjetosPersistentes TiposPeriodos; // TTipoPeriodo

    // Finders: the first live item that matches, or null. Names compare
    // byte for byte (case and blanks count).
    TPerfilDeUsuario* PegaPerfilPorId(int id) const;
    TProtocoloMRPA* PegaProtocoloPorId(int id) const;
    TPeriodo* PegaPeriodoPorId(int id) const;
    TTipoPeriodo* PegaTipoPeriodoPorId(int id) const;
    TProtocoloMRPA* PegaProtocoloPorNome(const QString& nome) const;
    TPeriodo* PegaPeriodoPorNome(const QString& nome) const;
    TTipoPeriodo* PegaTipoPeriodoPorNome(const QString& nome) const;
    // Users: from the list, else from the database (a user outside the list,
    // such as "Remoto"). A negative identifier goes to the database at once.
    TUsuario* PegaUsuarioPorId(int id);
    TUsuario* PegaUsuarioPorNome(const QString& nome);
    // The stored login is trimmed for the comparison, the given text is not.
    TUsuario* PegaUsuarioPorIdent(const QString& ident);

    // Default normal limits: home exam (PT), ambulatory 24-hour total
    // (TOT), awake (VG) and asleep (SN) periods.
    PROPRIEDADE(int, MaiorLimPASPT, m_maiorLimPASPT)
    PROPRIEDADE(int, MenorLimPASPT, m_menorLimPASPT)
    PROPRIEDADE(int, MaiorLimPADPT, m_maiorLimPADPT)
    PROPRIEDADE(int, MenorLimPADPT, m_menorLimPADPT)
    PROPRIEDADE(int, MaiorLimFCPT, m_maiorLimFCPT)
    PROPRIEDADE(int, MenorLimFCPT, m_menorLimFCPT)
    PROPRIEDADE(int, MaiorLimPASTOT, m_maiorLimPASTOT)
    PROPRIEDADE(int, MenorLimPASTOT, m_menorLimPASTOT)
    PROPRIEDADE(int, MaiorLimPADTOT, m_maiorLimPADTOT)
    PROPRIEDADE(int, MenorLimPADTOT, m_menorLimPADTOT)
    PROPRIEDADE(int, MaiorLimFCTOT, m_maiorLimFCTOT)
    PROPRIEDADE(int, MenorLimFCTOT, m_menorLimFCTOT)
    PROPRIEDADE(int, MaiorLimPASVG, m_maiorLimPASVG)
    PROPRIEDADE(int, MenorLimPASVG, m_menorLimPASVG)
    PROPRIEDADE(int, MaiorLimPADVG, m_maiorLimPADVG)
    PROPRIEDADE(int, MenorLimPADVG, m_menorLimPADVG)
    PROPRIEDADE(int, MaiorLimFCVG, m_maiorLimFCVG)
    PROPRIEDADE(int, MenorLimFCVG, m_menorLimFCVG)
    PROPRIEDADE(int, MaiorLimPASSN, m_maiorLimPASSN)
    PROPRIEDADE(int, MenorLimPASSN, m_menorLimPASSN)
    PROPRIEDADE(int, MaiorLimPADSN, m_maiorLimPADSN)
    PROPRIEDADE(int, MenorLimPADSN, m_menorLimPADSN)
    PROPRIEDADE(int, MaiorLimFCSN, m_maiorLimFCSN)
    PROPRIEDADE(int, MenorLimFCSN, m_menorLimFCSN)

private:
    int m_maiorLimPASPT = 0;
    int m_menorLimPASPT = 0;
    int m_maiorLimPADPT = 0;
    int m_menorLimPADPT = 0;
    int m_maiorLimFCPT = 0;
    int m_menorLimFCPT = 0;
    int m_maiorLimPASTOT = 0;
    int m_menorLimPASTOT = 0;
    int m_maiorLimPADTOT = 0;
    int m_menorLimPADTOT = 0;
    int m_maiorLimFCTOT = 0;
    int m_menorLimFCTOT = 0;
    int m_maiorLimPASVG = 0;
    int m_menorLimPASVG = 0;
    int m_maiorLimPADVG = 0;
    int m_menorLimPADVG = 0;
    int m_maiorLimFCVG = 0;
    int m_menorLimFCVG = 0;
    int m_maiorLimPASSN = 0;
    int m_menorLimPASSN = 0;
    int m_maiorLimPADSN = 0;
    int m_menorLimPADSN = 0;
    int m_maiorLimFCSN = 0;
    int m_menorLimFCSN = 0;
};

// The settings object of the running program (through the application
// context), or null when there is none.
TConfiguracao* ConfiguracaoAtual();
