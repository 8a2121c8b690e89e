// zelt-demo-token FOLDER [PORT]: a demo PKI for trying smart-card signing without a card. Makes
// the test PKI in FOLDER (a CA, its revocation list, the physician's certificate with her e-mail
// name, signature and non-repudiation usage, its responder at 127.0.0.1:PORT, 9280 by default), a
// SoftHSM2 token "ZELT DEMO CARD" there with her key, and the machine settings that point the
// chart at them. Prints the PIN, the SoftHSM2 setting the chart must run with, and writes the
// responder's argument list to FOLDER/responder.args, one argument a line.
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include "orders/oPKIEncryptionEngine.h"
#include "platform/crypto/TestPki.h"
#include "platform/registry/Registry.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: zelt-demo-token FOLDER [OCSP-PORT]\n";
        return 2;
    }
    const int port = argc == 3 ? std::atoi(argv[2]) : 9280;
    if (port <= 0 || port > 65535) {
        std::cerr << "zelt-demo-token: " << argv[2] << " is no port\n";
        return 2;
    }
    try {
        auto pki = zelt::test::TTestPki::Make({.Folder = argv[1], .ResponderPort = port, .StartResponder = false});
        const std::string label = "ZELT DEMO CARD", pin = "246810";
        pki->CreateToken(label, pin);
        pki->AddCertificate(label, pin, pki->Cert("physician"));

        rtl::TRegistry registry(rtl::HKEY_LOCAL_MACHINE);
        if (!registry.OpenKey(zelt::PKI_ENGINE_KEY, true)) throw std::runtime_error("the machine settings cannot be opened");
        registry.WriteString("CSPName", pki->ModulePath());
        registry.WriteString("HashAlgorithm", "SHA256RSA");
        registry.WriteString("TokenLabel", label);
        registry.WriteString("TrustAnchors", pki->CaFile());
        registry.WriteString("CRLFile", pki->CrlFile());
        registry.CloseKey();

        std::ofstream args(pki->Folder() + "/responder.args");
        for (const std::string& arg : pki->ResponderArguments()) args << arg << "\n";
        std::cout << "demo card \"" << label << "\" for TALLIS,MAREN (" << zelt::test::TestUserEmail << ")\n"
                  << "PIN: " << pin << "\n"
                  << "SOFTHSM2_CONF=" << pki->Folder() << "/softhsm2.conf\n"
                  << "responder arguments: " << pki->Folder() << "/responder.args\n"
                  << "machine settings: " << rtl::RegistryFile(rtl::HKEY_LOCAL_MACHINE) << "\n";
    } catch (const std::exception& e) {
        std::cerr << "zelt-demo-token: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
