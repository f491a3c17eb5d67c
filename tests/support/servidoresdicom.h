#pragma once
// Real DCMTK peers on loopback for tests: the worklist server (wlmscpfs)
// over .wl files made by dump2dcm from dumps in tests/data/dicom, and the
// store server (storescp). Each starts on a free port, is ready when it
// listens, and is stopped by its own process id. Plus the DCMTK and
// dicom3tools commands that read objects back.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TServidorDicomTeste {
public:
    virtual ~TServidorDicomTeste();
    TServidorDicomTeste(const TServidorDicomTeste&) = delete;
    TServidorDicomTeste& operator=(const TServidorDicomTeste&) = delete;
    int Porta() const { return m_porta; }
    QString Ae() const { return m_ae; }
    QString Pasta() const { return m_pasta.path(); }
    // Stops the server (its own process only); a stopped peer for tests.
    void Para();
    bool Rodando() const { return m_processo.state() == QProcess::Running; }

protected:
    TServidorDicomTeste(QString ae);
    // Starts 'programa' with 'argumentos' then the port; tries other free
    // ports when one is taken (a bounded number of times).
    void Inicia(const QString& programa, const QStringList& argumentos);

    QTemporaryDir m_pasta;
    QProcess m_processo;
    QString m_ae;
    int m_porta = 0;
};

// wlmscpfs -dfp <pasta> [-csk] <porta>: answers the items of the dumps
// (file names in tests/data/dicom) for the called AE title 'ae'.
class TWorklistTeste : public TServidorDicomTeste {
public:
    // 'mantemConjunto': -csk, each answer says the character set of its
    // file; without it answers carry no Specific Character Set at all.
    TWorklistTeste(const QStringList& dumps, bool mantemConjunto = true,
                   const QString& ae = QStringLiteral("WLPRESSORIA"));
};

// storescp -od <pasta> -aet <ae> <porta>.
class TArmazenamentoTeste : public TServidorDicomTeste {
public:
    enum TModo {
        AceitaJpeg,     // +xa: every transfer syntax, JPEG among them
        SemCompressao,  // DCMTK's default: uncompressed syntaxes only
        Recusa          // --refuse: every association refused
    };
    explicit TArmazenamentoTeste(TModo modo = AceitaJpeg, const QString& ae = QStringLiteral("STORESCP"));
    // The objects received so far (full paths, sorted by name).
    QStringList Recebidos() const;
};

namespace dicomteste {
// Folder of the dumps.
QString PastaDumps();
// dump2dcm of a dump text into a file; raises std::runtime_error on failure.
void DumpParaArquivo(const QString& dump, const QString& arquivo);
// dcmdump's text of a file, its texts turned into UTF-8 (+U8, which also
// shows the character set as "ISO_IR 192") or, with 'utf8' false, as stored.
QString Dump(const QString& arquivo, bool utf8 = true);
// A value from a dump text: the bracketed value of the first line that
// ends with 'nomeAtributo' (e.g. "PatientName"); empty when absent.
QString Valor(const QString& dump, const QString& nomeAtributo);
// Every value of the attribute, in order.
QStringList Valores(const QString& dump, const QString& nomeAtributo);
// dciodvfy's "Error" lines for the file (empty: no error).
QStringList ErrosDciodvfy(const QString& arquivo);
} // namespace dicomteste
