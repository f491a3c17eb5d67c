#pragma once
// A document described line by line as the rich-text layer keeps it: per
// paragraph its alignment, indents in twips, tab stops and list, per run of
// text its characters and character format. Two documents that read the
// same have the same description, and a difference shows as a text diff.
#include <QByteArray>
#include <QString>
#include <QStringList>

class QTextDocument;

QStringList Assinatura(const QTextDocument& doc);

// Contents of a file of tests/data/rtf.
QByteArray LeFixture(const QString& nome);
