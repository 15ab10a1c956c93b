"""A throw-away certificate authority for the stand-in web servers."""
import ssl
import subprocess
import threading


class Authority:
    def __init__(self, folder):
        folder.mkdir()
        self._folder = folder
        self._lock = threading.Lock()
        self._key = folder / "authority.key"
        self.certificate = folder / "authority.pem"
        self._openssl("-newkey", "rsa:2048", "-nodes", "-keyout", self._key, "-subj", "/CN=Lirabel test authority",
                      "-out", self.certificate)

    @staticmethod
    def _openssl(*arguments):
        subprocess.run(["openssl", "req", "-x509", "-days", "30", *arguments], check=True, capture_output=True)

    def install(self, hands):
        """Makes Windows trust the authority."""
        der = ssl.PEM_cert_to_DER_cert(self.certificate.read_text())
        system_store, local_machine, x509, replace = 10, 0x20000, 1, 3
        store = hands.crypt32.CertOpenStore(system_store, 0, 0, local_machine, "Root", pointer=True)
        assert hands.crypt32.CertAddEncodedCertificateToStore(store, x509, der, len(der), replace, None)
        hands.crypt32.CertCloseStore(store, 0)

    def server_context(self, host, trusted=True):
        """TLS for that host name, with a certificate from the authority or a self-signed one."""
        certificate, key = self._folder / f"{host}-{trusted}.pem", self._folder / "hosts.key"
        with self._lock:
            if not certificate.exists():
                signer = ["-CA", self.certificate, "-CAkey", self._key] if trusted else []
                keying = ["-key", key] if key.exists() else ["-newkey", "rsa:2048", "-nodes", "-keyout", key]
                self._openssl(*keying, "-subj", f"/CN={host[:64]}", "-addext", f"subjectAltName=DNS:{host}",
                              "-addext", "basicConstraints=CA:FALSE", *signer, "-out", certificate)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(certificate, key)
        return context
