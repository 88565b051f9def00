#pragma once

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A test that runs with a fresh temporary folder as its current directory,
// as the program runs in its own folder, and the program's log in "log/"
// there. The previous directory comes back afterwards.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString path(const QString& relative = QString()) const;
    static QString fixture(const QString& relative);
    // Writes bytes to a file below the temporary folder, creating folders.
    void writeFile(const QString& relative, const QByteArray& bytes) const;
    QByteArray readFile(const QString& relative) const;

private:
    static void ResetLog();

    QTemporaryDir m_dir;
    QString m_previous;
};
